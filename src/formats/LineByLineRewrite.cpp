#include "formats/LineByLineRewrite.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "formats/EntryScan.h"
#include "formats/FileError.h"
#include "formats/LineList.h"

namespace ftpd {
namespace {

constexpr std::size_t kBlock = std::size_t{256} << 10;

// Every line with its line end ("\r\n", "\n", or none for a last line without one); a
// line end is found from `searchFrom`. The block grows only for a line longer than it.
template <class Visit>
void ForEachLineWithEnd(int fd, const std::filesystem::path& path, Visit&& visit) {
    if (fd < 0) return;
    if (::lseek(fd, 0, SEEK_SET) != 0) throw FileError(FileError::Operation::Read, path, errno);
    const std::string name = path.string();
    std::size_t capacity = scan_detail::BlockFor(fd, kBlock);
    LargeArray<char> block = MakeLargeArray<char>(capacity);
    std::size_t filled = 0;
    for (;;) {
        const std::size_t n = scan_detail::ReadMore(fd, name, block, capacity, filled);
        const std::string_view bytes(block.get(), filled + n);
        std::size_t start = 0;
        for (std::size_t at = filled; at < bytes.size();) {
            const void* found = std::memchr(bytes.data() + at, '\n', bytes.size() - at);
            if (found == nullptr) break;
            const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) -
                                                          bytes.data());
            std::size_t textEnd = newline;
            if (textEnd > start && bytes[textEnd - 1] == '\r') --textEnd;
            visit(bytes.substr(start, textEnd - start), bytes.substr(textEnd, newline + 1 - textEnd));
            start = newline + 1;
            at = start;
        }
        if (n == 0) {
            if (start < bytes.size()) visit(bytes.substr(start), std::string_view());
            return;
        }
        filled = bytes.size() - start;
        if (start > 0 && filled > 0) std::memmove(block.get(), block.get() + start, filled);
    }
}

}  // namespace

void ForEachLineOfFile(const std::filesystem::path& path,
                       const std::function<void(std::string_view, std::string_view)>& visit) {
    const Descriptor fd(OpenRegularForReading(path));
    ForEachLineWithEnd(fd.get(), path, visit);
}

LineByLineRewrite::LineByLineRewrite(std::filesystem::path path, Change change,
                                     MayEqual mayEqualChanged)
    : path_(std::move(path)),
      fd_(OpenRegularForReading(path_)),
      change_(std::move(change)),
      mayEqual_(std::move(mayEqualChanged)) {}

LineByLineRewrite::~LineByLineRewrite() = default;

template <class Sink>
LineByLineRewrite::Survey LineByLineRewrite::Run(Sink&& sink) {
    Survey survey;
    std::unordered_set<std::string> seen;
    int number = 0;
    ForEachLineWithEnd(fd_.get(), path_, [&](std::string_view text, std::string_view end) {
        ++number;
        std::optional<std::string> changed = change_(text);
        if (!changed) {
            if (mayEqual_(text)) seen.emplace(text);
            sink(text, end);
            return;
        }
        ++survey.changed;
        // A line the file holds already would be read once anyway: no second copy.
        if (changed->empty() || !seen.insert(*changed).second) return;
        if (changed->size() > kMaxLineBytes && !survey.tooLong)
            survey.tooLong = std::pair{number, changed->size()};
        sink(*changed, end);
    });
    return survey;
}

LineByLineRewrite::Survey LineByLineRewrite::Count() {
    return Run([](std::string_view, std::string_view) {});
}

void LineByLineRewrite::Prepare(NewFileMode mode) {
    writer_ = std::make_unique<AtomicFileWriter>(path_, mode);
    Run([this](std::string_view text, std::string_view end) {
        writer_->Write(text);
        writer_->Write(end);
    });
    writer_->ReleaseBuffer();
}

void LineByLineRewrite::Commit() {
    if (!writer_) throw std::logic_error("LineByLineRewrite: committed before it was prepared");
    writer_->Commit();
    writer_.reset();
}

void LineByLineRewrite::PutBack() {
    AtomicFileWriter writer(path_);
    if (fd_.get() >= 0) {
        std::string block(kBlock, '\0');
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(fd_.get(), block.data(), block.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw FileError(FileError::Operation::Read, path_, errno);
            if (n == 0) break;
            writer.Write(std::string_view(block.data(), static_cast<std::size_t>(n)));
            at += n;
        }
    }
    writer.Commit();
}

}  // namespace ftpd
