/*
 * Reads a JPEG file through libjpeg into a buffer of RGBA bytes and hands that buffer to
 * NativeImage::FromRgba. A fatal libjpeg error jumps back into DecodeJpeg, which then destroys the
 * decoder and reports false. LoadJpeg owns both the file handle and the pixel buffer, so they are
 * released whether or not the decoding worked.
 */
#include "desktop/views/JpegImage.h"

#include "base/Log.h"
#include "desktop/views/NativeImage.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Desktop {
namespace {

constexpr int kRgbaChannels = 4;
constexpr uint8_t kOpaque = 255;

// The manager has to stay the first member: libjpeg hands back a pointer to it, and OnJpegError
// casts that pointer to the whole struct to find the jump target.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf escape{};
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

/// Straight RGBA rows, or nothing. Kept free of C++ objects with destructors across the long jump.
bool DecodeJpeg(std::FILE* file, std::vector<uint8_t>& rgba, int& width, int& height) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    // The default handler ends the process on a bad file, so it is replaced before the first
    // decoder call.
    errors.manager.error_exit = OnJpegError;
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * kRgbaChannels, kOpaque);
    while (info.output_scanline < info.output_height) {
        // Rows are packed without padding: in a picture 100 pixels wide, scanline 2 starts at byte
        // 2 * 100 * 4 = 800.
        JSAMPROW row =
            rgba.data() + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(width) * kRgbaChannels;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

std::shared_ptr<NativeImage> LoadJpeg(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        LogError("%s: cannot be opened", path.c_str());
        return nullptr;
    }
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    const bool decoded = DecodeJpeg(file, rgba, width, height);
    std::fclose(file);
    if (!decoded || width <= 0 || height <= 0) {
        LogError("%s: not a JPEG picture", path.c_str());
        return nullptr;
    }
    return NativeImage::FromRgba(width, height, rgba);
}

} // namespace Desktop
