/*
 * Converts between PNG bytes in memory and 8-bit RGBA pixels through libpng's low-level interface.
 * Each direction keeps a plain state struct on the public method's stack, hands it to libpng as
 * both error pointer and I/O pointer, and makes the risky calls inside a helper that sets the jump
 * target. A failing callback leaves a message in the state and jumps back to the helper, which
 * returns false. The public method then destroys the libpng structs, frees the raw buffers and
 * passes the message on, so success and failure share one cleanup path.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Everything the jump-protected code touches. Plain data only: a longjmp
// skips no destructor because there is none in the frames it crosses.
struct ReadState {
    const uint8_t* data;
    std::size_t size;
    // Bytes already handed to libpng. Never exceeds size, so size - pos cannot wrap round.
    std::size_t pos;
    int maxDimension;
    char error[256];
    png_structp png;
    png_infop info;
    // Raw memory kept here, not in locals of the reading helper: after a jump those could hold
    // stale values, and decode() could not free them.
    uint8_t* pixels;
    png_bytep* rows;
    png_uint_32 width;
    png_uint_32 height;
};

void copyMessage(char* dst, std::size_t cap, const char* msg) {
    std::snprintf(dst, cap, "%s", msg ? msg : "unknown error");
}

// libpng requires that an error handler does not return, hence the jump. Only the first message is
// kept, as it is closest to the cause.
void onError(png_structp png, png_const_charp msg) {
    auto* st = static_cast<ReadState*>(png_get_error_ptr(png));
    if (st && st->error[0] == '\0') copyMessage(st->error, sizeof st->error, msg);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp msg) {
    // Returns normally, so C++ is fine here.
    logDebug("PNG warning: %s", msg ? msg : "");
}

// libpng expects exactly n bytes, so a short read must be an error. With size 100 and pos 90, a
// request for 16 bytes fails because only 10 are left.
void onRead(png_structp png, png_bytep out, png_size_t n) {
    auto* st = static_cast<ReadState*>(png_get_io_ptr(png));
    if (n > st->size - st->pos) {
        copyMessage(st->error, sizeof st->error, "file is truncated");
        png_longjmp(png, 1);
    }
    std::memcpy(out, st->data + st->pos, n);
    st->pos += n;
}

// The only frame that calls setjmp; it declares no objects with destructors.
bool readProtected(ReadState* st) {
    // An error in one of the calls below comes back here with a non-zero value, and the function
    // ends with false.
    if (setjmp(png_jmpbuf(st->png))) return false;

    png_set_read_fn(st->png, st, onRead);
    // Set before the header is read, so that an oversized picture is refused before memory is
    // allocated for it.
    png_set_user_limits(st->png, static_cast<png_uint_32>(st->maxDimension),
                        static_cast<png_uint_32>(st->maxDimension));
    png_set_chunk_malloc_max(st->png, 8u << 20);
    png_read_info(st->png, st->info);

    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(st->png, st->info, &w, &h, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (w == 0 || h == 0 || w > static_cast<png_uint_32>(st->maxDimension) ||
        h > static_cast<png_uint_32>(st->maxDimension)) {
        std::snprintf(st->error, sizeof st->error, "size %ux%u is over the limit", w, h);
        return false;
    }

    // These steps bring each colour type to four 8-bit channels. A palette picture with tRNS
    // becomes RGB and then gains alpha; a 16-bit grey one without tRNS is scaled to 8 bits, spread
    // to RGB and given a filler byte.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(st->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(st->png);
    if (png_get_valid(st->png, st->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(st->png);
    if (bitDepth == 16) png_set_scale_16(st->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(st->png);
    // Adds an alpha of 255 only where neither an alpha channel nor a tRNS chunk supplies one.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(st->png, st->info, PNG_INFO_tRNS))
        png_set_filler(st->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(st->png);
    png_read_update_info(st->png, st->info);

    // The row pointers below are spaced w * 4 bytes apart, so any other row length would make
    // libpng write outside its row.
    if (png_get_rowbytes(st->png, st->info) != static_cast<png_size_t>(w) * 4) {
        copyMessage(st->error, sizeof st->error, "unexpected row layout");
        return false;
    }

    std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
    st->pixels = new (std::nothrow) uint8_t[bytes];
    st->rows = new (std::nothrow) png_bytep[h];
    if (!st->pixels || !st->rows) {
        copyMessage(st->error, sizeof st->error, "out of memory");
        return false;
    }
    for (png_uint_32 y = 0; y < h; ++y) st->rows[y] = st->pixels + static_cast<std::size_t>(y) * w * 4;
    png_read_image(st->png, st->rows);
    // Reads on to the end of the file, so a picture cut off after its pixel data fails too.
    png_read_end(st->png, nullptr);
    st->width = w;
    st->height = h;
    return true;
}

// State of one encode. The buffer grows with realloc and so has to be released with free, not
// delete[].
struct WriteState {
    uint8_t* buf;
    std::size_t size;
    std::size_t cap;
    char error[256];
    png_structp png;
    png_infop info;
};

void onWriteError(png_structp png, png_const_charp msg) {
    auto* st = static_cast<WriteState*>(png_get_error_ptr(png));
    if (st && st->error[0] == '\0') copyMessage(st->error, sizeof st->error, msg);
    png_longjmp(png, 1);
}

void onWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* st = static_cast<WriteState*>(png_get_io_ptr(png));
    if (n > st->cap - st->size) {
        // Doubles until the data fits: 5000 bytes arriving at an empty buffer take the capacity
        // from 4096 to 8192.
        std::size_t cap = st->cap ? st->cap : 4096;
        while (cap - st->size < n) cap *= 2;
        void* grown = std::realloc(st->buf, cap);
        if (!grown) {
            copyMessage(st->error, sizeof st->error, "out of memory");
            png_longjmp(png, 1);
        }
        // Stored only after realloc succeeded. On failure the old block is still in buf, and
        // encode() frees it.
        st->buf = static_cast<uint8_t*>(grown);
        st->cap = cap;
    }
    std::memcpy(st->buf + st->size, data, n);
    st->size += n;
}

void onFlush(png_structp) {}

bool writeProtected(WriteState* st, png_bytep* rows, int width, int height) {
    if (setjmp(png_jmpbuf(st->png))) return false;
    png_set_write_fn(st->png, st, onWrite, onFlush);
    png_set_IHDR(st->png, st->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(st->png, st->info);
    png_write_image(st->png, rows);
    png_write_end(st->png, nullptr);
    return true;
}

} // namespace

bool PngCodec::decode(const uint8_t* data, std::size_t size, int maxDimension,
                      std::unique_ptr<uint8_t[]>& pixels, int& width, int& height, std::string& error) {
    // Zeroed, so the cleanup below works however early the reading stopped.
    ReadState st{};
    st.data = data;
    st.size = size;
    st.maxDimension = maxDimension;
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, onError, onWarning);
    if (!st.png) {
        error = "cannot create the PNG reader";
        return false;
    }
    st.info = png_create_info_struct(st.png);
    bool ok = st.info && readProtected(&st);
    png_destroy_read_struct(&st.png, st.info ? &st.info : nullptr, nullptr);
    delete[] st.rows;
    if (!ok) {
        delete[] st.pixels;
        error = st.error[0] ? st.error : "cannot read the PNG";
        return false;
    }
    // Ownership of the pixels passes to the caller here; the outputs are untouched on failure.
    pixels.reset(st.pixels);
    width = static_cast<int>(st.width);
    height = static_cast<int>(st.height);
    return true;
}

bool PngCodec::encode(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out,
                      std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = "empty picture";
        return false;
    }
    // Built here and not in the helper, so that no jump crosses the vector's destructor.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * 4);

    WriteState st{};
    st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, onWriteError, onWarning);
    if (!st.png) {
        error = "cannot create the PNG writer";
        return false;
    }
    st.info = png_create_info_struct(st.png);
    bool ok = st.info && writeProtected(&st, rows.data(), width, height);
    png_destroy_write_struct(&st.png, st.info ? &st.info : nullptr);
    if (ok) out.assign(st.buf, st.buf + st.size);
    else error = st.error[0] ? st.error : "cannot write the PNG";
    std::free(st.buf);
    return ok;
}

} // namespace engine
