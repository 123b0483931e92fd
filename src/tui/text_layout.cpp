#include "tui/text_layout.h"

#include "core/utf8.h"
#include "tui/display_width.h"

#include <algorithm>

namespace omb_desktop::tui {

namespace {

constexpr std::size_t kMinimumWrapWidth = 20;
constexpr std::string_view kEmptyDocument = "(empty document)";

// Decodes the character at `pos` of valid UTF-8, advances past it, and says whether it
// is white space; `length` is what it adds to a word's length. ASCII takes the short way.
[[nodiscard]] bool step_is_white_space(std::string_view text, std::size_t& pos, TextMeasure measure,
                                       std::size_t& length) {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) {
    ++pos;
    length = 1;
    return b == ' ' || (b >= 0x09 && b <= 0x0D);
  }
  const char32_t cp = core::next_code_point(text, pos);
  length = measure == TextMeasure::Columns ? char_columns(cp) : 1;
  return core::is_white_space(cp);
}

// Walks the wrapped lines of `text` (valid UTF-8) from byte `from`, which is where a
// wrapped line begins: the start of a source line, or the first word of a line that a
// fill broke. The fill is greedy, so a line depends only on where it begins, and a walk
// from the middle of the document gives the same lines as one from its start.
//
// `sink` sees each line as begin(offset of its beginning) -> bool, then word(word,
// first in line) for each of its words. When begin returns false the walk stops.
template <class Sink>
void walk_lines(std::string_view text, std::size_t from, std::size_t limit, TextMeasure measure,
                Sink& sink) {
  std::size_t pos = from;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) {
      end = text.size();
    } else if (end > pos && text[end - 1] == '\r') {
      --end;
    }
    if (!sink.begin(pos)) return;
    std::size_t length = 0;  // characters in the line being built
    bool has_word = false;
    while (pos < end) {
      // Skip a run of white space; white space at the end of the line adds nothing, and
      // a line of nothing but white space stays one empty line.
      std::size_t word_start = pos;
      std::size_t step = 0;
      while (pos < end) {
        std::size_t after = pos;
        if (!step_is_white_space(text, after, measure, step)) break;
        pos = after;
        word_start = pos;
      }
      if (pos >= end) break;
      // Take the word up to the next white space.
      std::size_t word_length = 0;
      while (pos < end) {
        std::size_t after = pos;
        if (step_is_white_space(text, after, measure, step)) break;
        pos = after;
        word_length += step;
      }
      const std::string_view word = text.substr(word_start, pos - word_start);
      if (!has_word) {
        has_word = true;
        length = word_length;
        sink.word(word, true);
      } else if (length + 1 + word_length > limit) {
        if (!sink.begin(word_start)) return;
        length = word_length;
        sink.word(word, true);
      } else {
        length += 1 + word_length;
        sink.word(word, false);
      }
    }
    pos = next;
  }
}

// Counts the lines and marks where every kStride-th one begins.
class LineCounter {
 public:
  explicit LineCounter(std::vector<std::size_t>& marks) : marks_(marks) {}
  bool begin(std::size_t offset) {
    if (count_ % WrappedText::kStride == 0) marks_.push_back(offset);
    ++count_;
    return true;
  }
  void word(std::string_view, bool) {}
  [[nodiscard]] std::size_t count() const { return count_; }

 private:
  std::vector<std::size_t>& marks_;
  std::size_t count_ = 0;
};

// Builds the lines numbered from `first` to `last` (excluded); `index` is the number of
// the line the walk begins with.
class LineCollector {
 public:
  LineCollector(std::size_t index, std::size_t first, std::size_t last)
      : next_(index), first_(first), last_(last) {}
  bool begin(std::size_t) {
    if (next_ >= last_) return false;
    collecting_ = next_ >= first_;
    ++next_;
    if (collecting_) lines_.emplace_back();
    return true;
  }
  void word(std::string_view word, bool first_in_line) {
    if (!collecting_) return;
    if (!first_in_line) lines_.back().push_back(' ');
    lines_.back().append(word);
  }
  [[nodiscard]] std::vector<std::string> take() && { return std::move(lines_); }

 private:
  std::size_t next_;
  std::size_t first_;
  std::size_t last_;
  bool collecting_ = false;
  std::vector<std::string> lines_;
};

// Finds where line `target` begins; `index` is the number of the line the walk begins with.
class LineOffsetFinder {
 public:
  LineOffsetFinder(std::size_t index, std::size_t target) : next_(index), target_(target) {}
  bool begin(std::size_t offset) {
    if (next_ > target_) return false;
    offset_ = offset;
    ++next_;
    return true;
  }
  void word(std::string_view, bool) {}
  [[nodiscard]] std::size_t offset() const { return offset_; }

 private:
  std::size_t next_;
  std::size_t target_;
  std::size_t offset_ = 0;
};

// Finds the last line that begins at or before byte `target`; `index` is the number of
// the line the walk begins with.
class LineFinder {
 public:
  LineFinder(std::size_t index, std::size_t target) : next_(index), target_(target) {}
  bool begin(std::size_t offset) {
    if (offset > target_) return false;
    line_ = next_++;
    return true;
  }
  void word(std::string_view, bool) {}
  [[nodiscard]] std::size_t line() const { return line_; }

 private:
  std::size_t next_;
  std::size_t target_;
  std::size_t line_ = 0;
};

}  // namespace

std::string truncate_pad(std::string_view text, std::size_t width) {
  const std::string_view kept = core::first_code_points(text, width);
  std::string out(kept);
  const std::size_t length = core::count_code_points(kept);
  if (length < width) out.append(width - length, ' ');
  return out;
}

std::vector<std::string> WrappedText::lines(std::string_view text, std::size_t first,
                                            std::size_t count) const {
  const std::size_t last = first + std::min(count, count_ - std::min(first, count_));
  if (first >= last) return {};
  if (empty_document_) return {std::string(kEmptyDocument)};
  if (repaired_) text = *repaired_;
  const std::size_t mark = first / kStride;
  LineCollector collector(mark * kStride, first, last);
  walk_lines(text, marks_[mark], limit_, measure_, collector);
  return std::move(collector).take();
}

std::size_t WrappedText::line_offset(std::string_view text, std::size_t line) const {
  if (empty_document_ || line >= count_) return 0;
  if (repaired_) text = *repaired_;
  const std::size_t mark = line / kStride;
  LineOffsetFinder finder(mark * kStride, line);
  walk_lines(text, marks_[mark], limit_, measure_, finder);
  return finder.offset();
}

std::size_t WrappedText::line_at(std::string_view text, std::size_t offset) const {
  if (empty_document_ || marks_.empty()) return 0;
  if (repaired_) text = *repaired_;
  // The last mark at or before the offset, then line by line from there.
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), offset);
  const auto mark = static_cast<std::size_t>(after - marks_.begin()) - 1;
  LineFinder finder(mark * kStride, offset);
  walk_lines(text, marks_[mark], limit_, measure_, finder);
  return std::min(finder.line(), count_ - 1);
}

WrappedText wrap_document(std::string_view text, std::size_t width, TextMeasure measure) {
  WrappedText out;
  out.measure_ = measure;
  out.limit_ = std::max(width, kMinimumWrapWidth);
  // Word boundaries need whole characters: ill-formed bytes become U+FFFD first.
  if (!core::is_valid_utf8(text)) {
    out.repaired_ = core::decode_utf8_lossy(text);
    text = *out.repaired_;
  }
  LineCounter counter(out.marks_);
  walk_lines(text, 0, out.limit_, measure, counter);
  out.marks_.shrink_to_fit();
  out.count_ = counter.count();
  if (out.count_ == 0) {
    out.empty_document_ = true;
    out.count_ = 1;
  }
  return out;
}

std::vector<std::string> wrap_text(std::string_view text, std::size_t width) {
  const WrappedText wrapped = wrap_document(text, width);
  return wrapped.lines(text, 0, wrapped.size());
}

}  // namespace omb_desktop::tui
