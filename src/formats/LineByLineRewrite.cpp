/*
 * Streams a file through a per-line change and keeps the old file open for undo. Count and Prepare
 * both go through Run, which reads from the start each time, so change_ must answer alike in both.
 * Prepare builds the new file, Commit puts it in place, and PutBack can then copy the old bytes
 * from fd_.
 */
#include "formats/LineByLineRewrite.h"

#include "formats/FileError.h"
#include "formats/LineList.h"
#include "formats/LineListReader.h"

namespace ftpd {
namespace {

constexpr std::size_t kBlock = std::size_t{256} << 10;

}  // namespace

void ForEachLineOfFile(const std::filesystem::path& path,
                       const std::function<void(const FileLine& line)>& visit) {
    const Descriptor fd(OpenRegularForReading(path));
    ReadRawLinesAt(fd.get(), path.string(), kBlock, visit);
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
    ReadRawLinesAt(fd_.get(), path_.string(), kBlock, [&](const FileLine& line) {
        const std::string_view text = line.text;
        const std::string_view end = line.end;
        std::optional<std::string> changed = change_(text);
        if (!changed) {
            // A kept line is written even if it repeats an earlier one; remembering it only stops
            // a later changed line from doubling it.
            if (mayEqual_(text)) seen.emplace(text);
            sink(text, end);
            return;
        }
        ++survey.changed;
        // A line the file holds already would be read once anyway: no second copy.
        if (changed->empty() || !seen.insert(*changed).second) return;
        // Dropped lines have already returned, so only text that goes to the sink is measured: 511
        // bytes pass, 512 are recorded, and the line is still handed on.
        if (changed->size() > kMaxLineBytes && !survey.tooLong)
            survey.tooLong = std::pair{static_cast<int>(line.number), changed->size()};
        sink(*changed, end);
    });
    return survey;
}

LineByLineRewrite::Survey LineByLineRewrite::Count() {
    return Run([](std::string_view, std::string_view) {});
}

// The survey is discarded here, so an over-long line shows only through Count.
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
    // Commit replaces the file instead of writing into it, so this descriptor still reads the old
    // contents.
    if (fd_.get() >= 0) {
        std::string block(kBlock, '\0');
        for (std::uint64_t at = 0;;) {
            const std::size_t n = ReadAt(fd_.get(), block.data(), block.size(), at, path_);
            if (n == 0) break;
            writer.Write(std::string_view(block.data(), n));
            at += n;
        }
    }
    writer.Commit();
}

}  // namespace ftpd
