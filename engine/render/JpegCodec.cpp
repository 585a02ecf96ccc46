/*
 * Turns JPEG bytes in memory into opaque RGBA rows through libjpeg. decode sets up a
 * heap-allocated state and the error callbacks, and readProtected then does all the libjpeg work
 * that can fail. A fatal error or too many scans jumps back into readProtected, which returns
 * false. Whatever was allocated by then is still reachable through the state, so decode alone
 * cleans up and either hands over the pixels or reports the first recorded message.
 */
#include "engine/render/JpegCodec.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace engine {

namespace {

// Progressive files can ask for thousands of scans; real pictures use a few.
constexpr int kMaxScans = 256;
// Handed to libjpeg's own memory manager; the pixel and row buffers are allocated outside it and
// do not count.
constexpr long kMaxDecoderMemory = 256L << 20;

// pub must stay the first member: the callbacks get a pointer to it from libjpeg and cast that
// back to ErrorManager.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

// Plain data only, see PngCodec.
struct ReadState {
    ErrorManager err;
    jpeg_decompress_struct cinfo;
    jpeg_progress_mgr progress;
    bool created;
    const uint8_t* data;
    std::size_t size;
    int maxDimension;
    uint8_t* pixels;
    uint8_t* row;
    JDIMENSION width;
    JDIMENSION height;
};

// libjpeg requires that this never returns, hence the jump. A message already recorded by an
// earlier warning is kept, as it is nearer to the cause.
void onErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (err->message[0] == '\0') (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Negative levels are corrupt-data warnings. Each is counted, but only the first is put into
// words; decoding goes on and decode looks at the count afterwards.
void onEmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (err->warnings++ == 0 && err->message[0] == '\0') (*cinfo->err->format_message)(cinfo, err->message);
}

// The default handler prints to stderr; messages leave through decode's error string instead.
void onOutputMessage(j_common_ptr) {}

// libjpeg calls this repeatedly while it works, so a file with endless scans is stopped at scan
// 257 rather than after all have been read.
void onProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxScans);
        longjmp(err->jump, 1);
    }
}

inline uint8_t clampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

bool readProtected(ReadState* st) {
    // Reached a second time, with a nonzero value, after a longjmp. Nothing but st is used on that
    // path, since locals changed after setjmp may hold stale values.
    if (setjmp(st->err.jump)) return false;

    jpeg_create_decompress(&st->cinfo);
    // Set only once creation has returned, so decode destroys just what was created. The memory
    // limit and progress hook must follow too, because creation clears the struct apart from a few
    // fields such as err.
    st->created = true;
    st->cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    st->progress.progress_monitor = onProgress;
    st->cinfo.progress = &st->progress;
    jpeg_mem_src(&st->cinfo, const_cast<unsigned char*>(st->data), static_cast<unsigned long>(st->size));
    if (jpeg_read_header(&st->cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(st->err.message, sizeof st->err.message, "no image in the file");
        return false;
    }
    // The header alone gives the size, so an oversized picture is refused before its pixels are
    // allocated or decoded.
    JDIMENSION w = st->cinfo.image_width, h = st->cinfo.image_height;
    if (w == 0 || h == 0 || w > static_cast<JDIMENSION>(st->maxDimension) ||
        h > static_cast<JDIMENSION>(st->maxDimension)) {
        std::snprintf(st->err.message, sizeof st->err.message, "size %ux%u is over the limit", w, h);
        return false;
    }

    // libjpeg converts YCCK to CMYK but not CMYK to RGB, so that last step is done by hand below.
    bool cmyk = st->cinfo.jpeg_color_space == JCS_CMYK || st->cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        st->cinfo.out_color_space = JCS_CMYK;
    } else {
#ifdef JCS_EXTENSIONS
        // This libjpeg-turbo extension writes four bytes per pixel with alpha 255, so rows need no
        // conversion.
        st->cinfo.out_color_space = JCS_EXT_RGBA;
#else
        st->cinfo.out_color_space = JCS_RGB;
#endif
    }
    jpeg_start_decompress(&st->cinfo);
    int comps = st->cinfo.output_components;
    // The buffers below are sized from w, h and comps, so the output must match the header
    // exactly.
    if (st->cinfo.output_width != w || st->cinfo.output_height != h || (comps != 3 && comps != 4)) {
        std::snprintf(st->err.message, sizeof st->err.message, "unexpected output layout");
        return false;
    }

    std::size_t stride = static_cast<std::size_t>(w) * 4;
    st->pixels = new (std::nothrow) uint8_t[stride * h];
    st->row = new (std::nothrow) uint8_t[static_cast<std::size_t>(w) * comps];
    if (!st->pixels || !st->row) {
        std::snprintf(st->err.message, sizeof st->err.message, "out of memory");
        return false;
    }
    bool inverted = cmyk && st->cinfo.saw_Adobe_marker;
    while (st->cinfo.output_scanline < h) {
        JDIMENSION y = st->cinfo.output_scanline;
        uint8_t* out = st->pixels + stride * y;
        // RGBA output is decoded straight into its final place; three-component and CMYK rows pass
        // through the scratch row first.
        JSAMPROW rowPtr = cmyk || comps == 3 ? st->row : out;
        if (jpeg_read_scanlines(&st->cinfo, &rowPtr, 1) != 1) {
            std::snprintf(st->err.message, sizeof st->err.message, "file is truncated");
            return false;
        }
        if (cmyk) {
            for (JDIMENSION x = 0; x < w; ++x) {
                const uint8_t* p = st->row + x * 4;
                int c = p[0], m = p[1], yy = p[2], k = p[3];
                if (inverted) {  // Adobe writes inverted CMYK
                    // Inverted values already mean light rather than ink: c = 200 and k = 128 give
                    // 200 * 128 / 255 = 100. The plain form subtracts first, so c = 55 and k = 127
                    // give the same 100.
                    out[x * 4 + 0] = clampByte(c * k / 255);
                    out[x * 4 + 1] = clampByte(m * k / 255);
                    out[x * 4 + 2] = clampByte(yy * k / 255);
                } else {
                    out[x * 4 + 0] = clampByte((255 - c) * (255 - k) / 255);
                    out[x * 4 + 1] = clampByte((255 - m) * (255 - k) / 255);
                    out[x * 4 + 2] = clampByte((255 - yy) * (255 - k) / 255);
                }
                out[x * 4 + 3] = 255;
            }
        } else if (comps == 3) {
            for (JDIMENSION x = 0; x < w; ++x) {
                out[x * 4 + 0] = st->row[x * 3 + 0];
                out[x * 4 + 1] = st->row[x * 3 + 1];
                out[x * 4 + 2] = st->row[x * 3 + 2];
                out[x * 4 + 3] = 255;
            }
        }
    }
    // Reads on to the end of the image and can still warn or jump, so success is settled only
    // after it.
    jpeg_finish_decompress(&st->cinfo);
    st->width = w;
    st->height = h;
    return true;
}

} // namespace

bool JpegCodec::decode(const uint8_t* data, std::size_t size, int maxDimension,
                       std::unique_ptr<uint8_t[]>& pixels, int& width, int& height, std::string& error) {
    // The braces zero everything: null buffers can be deleted, created starts false and an empty
    // message means none recorded yet.
    auto* st = new (std::nothrow) ReadState{};
    if (!st) {
        error = "out of memory";
        return false;
    }
    st->data = data;
    st->size = size;
    st->maxDimension = maxDimension;
    st->cinfo.err = jpeg_std_error(&st->err.pub);
    st->err.pub.error_exit = onErrorExit;
    st->err.pub.emit_message = onEmitMessage;
    st->err.pub.output_message = onOutputMessage;

    bool ok = readProtected(st);
    if (ok && st->err.warnings > 0) ok = false;  // corrupt data: libjpeg carried on with guesses
    // Must run before st is deleted, since cinfo lives inside it.
    if (st->created) jpeg_destroy_decompress(&st->cinfo);
    delete[] st->row;
    if (ok) {
        // Ownership passes to the caller only on success; on failure pixels, width and height keep
        // their old values.
        pixels.reset(st->pixels);
        width = static_cast<int>(st->width);
        height = static_cast<int>(st->height);
    } else {
        delete[] st->pixels;
        error = st->err.message[0] ? st->err.message : "cannot read the JPEG";
    }
    delete st;
    return ok;
}

} // namespace engine
