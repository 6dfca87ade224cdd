/*
 * Writes an RgbImage as an 8-bit RGB PNG and reads a PNG back, text notes included. WritePng and
 * ReadPng own the file handle, the buffers and the error sink; WriteRgbRows and ReadRgbRows drive
 * libpng and hold the setjmp that OnPngError jumps to. The split matters because longjmp runs no
 * destructors, so vectors and strings live in the outer functions. Pixels are packed 0xRRGGBB
 * outside and three bytes apiece towards libpng.
 */
#include "hosts/images/png_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <png.h>

#include "os/open_file.h"

namespace qvs {
namespace {

// Larger pictures are refused rather than risk a huge allocation from a
// damaged file; screens are 640 pixels wide.
constexpr png_uint_32 kMaxSide = 4096;

// libpng reports errors by calling back and then jumping to the setjmp of
// the function that drives it. The functions holding a setjmp keep only
// plain locals, set before the setjmp, so nothing is left half-destroyed.
struct PngErrorSink {
  // A fixed array, so keeping a message allocates nothing that a jump could leak; longer text is
  // cut to 199 characters.
  char message[200];
};

// libpng requires that an error handler does not return. The message is copied first, because the
// function jumped to destroys the png struct.
void OnPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

// Given to libpng so that it does not print warnings to standard error by itself.
void OnPngWarning(png_structp, png_const_charp) {}

void SetMessage(PngErrorSink* sink, const char* message) {
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
}

// Leaves the file open for WritePng to close. On false, sink->message says why.
bool WriteRgbRows(std::FILE* file, png_uint_32 width, png_uint_32 height, png_bytep* rows,
                  png_textp texts, int text_count, PngErrorSink* sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning);
  if (png == nullptr) {
    SetMessage(sink, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    SetMessage(sink, "out of memory");
    return false;
  }
  // An error in the png_ calls below comes back here with a nonzero value, the message already in
  // the sink.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Has to come before png_write_info for the notes to stand ahead of the pixels in the file.
  if (text_count > 0) png_set_text(png, info, texts, text_count);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Past libpng's last chance to jump, in a frame of its own.
bool CopyNotes(png_const_textp texts, int count, std::vector<PngNote>* notes) {
  // Caught here so that ReadRgbRows still destroys its png structs and ReadPng still closes the
  // file.
  try {
    for (int i = 0; i < count; ++i)
      notes->push_back({texts[i].key, std::string(texts[i].text, texts[i].text_length)});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Reads any PNG as 8-bit RGB into *rgb, row by row. The buffers belong to
// the caller so that no object with a destructor lives in this frame.
bool ReadRgbRows(std::FILE* file, std::vector<png_byte>* rgb, std::vector<png_bytep>* rows,
                 png_uint_32* width, png_uint_32* height, std::vector<PngNote>* notes,
                 PngErrorSink* sink) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  // ReadPng has already read the 8 signature bytes; without this libpng would look for them again
  // at the wrong place.
  png_set_sig_bytes(png, 8);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  // Together these bring palette, grey, 16-bit and alpha pictures to three bytes a pixel. They
  // must be set before png_read_update_info, which works out the row size that results.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  // The row pointers below stand width * 3 bytes apart, so a longer row would run into the next
  // one and past the end of the buffer.
  if (png_get_rowbytes(png, info) != *width * 3) png_error(png, "unexpected row layout");

  bool allocated = true;
  try {
    // With both sides at the limit of 4096 this is 50,331,648 bytes.
    rgb->resize(static_cast<std::size_t>(*width) * *height * 3);
    rows->resize(*height);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  for (png_uint_32 y = 0; y < *height; ++y) (*rows)[y] = rgb->data() + std::size_t{y} * *width * 3;
  png_read_image(png, rows->data());
  // Given info, so that notes stored after the pixels are found too.
  png_read_end(png, info);
  png_textp texts = nullptr;
  int text_count = png_get_text(png, info, &texts, nullptr);
  const bool kept = notes == nullptr || CopyNotes(texts, text_count, notes);
  png_destroy_read_struct(&png, &info, nullptr);
  return kept;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string* error,
              const std::vector<PngNote>& notes) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = path.string() + ": " + why;
    return false;
  };
  // The row pointers are worked out from width and height, so the pixel count must agree with
  // them. This and the keyword check come before the file is opened, so a refused picture does not
  // touch an existing file.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    return fail("the image has no pixels or the wrong number of them");

  std::vector<png_byte> rgb(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // The casts keep the low byte: 0x123456 becomes 0x12, 0x34, 0x56.
    rgb[3 * i] = static_cast<png_byte>(image.pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(image.pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(image.pixels[i]);
  }
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[y] = rgb.data() + std::size_t(y) * image.width * 3;

  std::vector<png_text> texts(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (notes[i].keyword.empty() || notes[i].keyword.size() > 79)
      return fail("a note's keyword must have 1 to 79 characters");
    texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
    // png_text takes non-const pointers; they point into notes, which outlives the write.
    texts[i].key = const_cast<char*>(notes[i].keyword.c_str());
    texts[i].text = const_cast<char*>(notes[i].text.c_str());
    texts[i].text_length = notes[i].text.size();
  }

  std::FILE* file = OpenCFile(path, "wb");
  if (file == nullptr) return fail(std::strerror(errno));
  PngErrorSink sink{};
  const bool written = WriteRgbRows(file, image.width, image.height, rows.data(), texts.data(),
                                    static_cast<int>(texts.size()), &sink);
  // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);  // leave no broken picture behind
    return fail(!written ? sink.message : "cannot finish writing the file");
  }
  return true;
}

// Gives nothing for a file that cannot be opened, has no PNG signature or fails to decode; *notes
// is then left as it was.
std::optional<RgbImage> ReadPng(const std::filesystem::path& path, std::vector<PngNote>* notes) {
  std::FILE* file = OpenCFile(path, "rb");
  if (file == nullptr) return std::nullopt;
  png_byte signature[8];
  if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    std::fclose(file);
    return std::nullopt;
  }
  std::vector<png_byte> rgb;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0, height = 0;
  PngErrorSink sink{};
  std::vector<PngNote> read_notes;
  const bool read = ReadRgbRows(file, &rgb, &rows, &width, &height, &read_notes, &sink);
  std::fclose(file);
  if (!read) return std::nullopt;

  if (notes != nullptr) *notes = std::move(read_notes);
  RgbImage image{static_cast<int>(width), static_cast<int>(height), {}};
  image.pixels.resize(std::size_t{width} * height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] =
        std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  return image;
}

}  // namespace qvs
