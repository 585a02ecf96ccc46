#pragma once
// Big-endian reads of the server's message header.

#include <cstdint>

// 4 bytes at offset as a big-endian signed int.
int getInt32(const char* buffer, int offset);
// 8 bytes at offset as a big-endian 64-bit value; returns its low 32 bits.
int getInt64(const char* buffer, int offset);
// Swaps the bytes of each 32-bit half and exchanges the halves.
uint64_t htonl64(uint64_t value);
