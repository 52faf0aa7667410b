#pragma once
// The text of an object's script, owned by the board whose stats hold it.
// Bound objects hold the same text; it is released when the last stat
// holding it lets go (a stat set to nullptr, a board cleared or replaced), so
// a release can never free a text twice or free one still in use. A text is
// made only by copying bytes into a new block: no caller can hand a stat a
// pointer to memory the board does not own. The texts of one decoded board
// share one block: each is its own range of it (a Part, or a cut of the
// decoder's Cutter), and the block is freed with the last text that points
// into it.
//
// The count of holders is a plain integer, not an atomic one: scripts are
// only ever touched by the game thread (the tick and audio threads of the
// front-ends reach the sound queue alone, and the web build has no threads),
// and a board switch takes and lets go of a holder for every stat, so an
// atomic count would cost a locked instruction each time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace yrk {

class ScriptText {
 public:
  ScriptText() = default;
  ScriptText(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no script"
  ScriptText(const ScriptText& other) : block_(other.block_), text_(other.text_), size_(other.size_) {
    if (block_ != nullptr) ++block_->Holders;
  }
  ScriptText(ScriptText&& other) noexcept
      : block_(std::exchange(other.block_, nullptr)),
        text_(std::exchange(other.text_, nullptr)),
        size_(std::exchange(other.size_, 0)) {}
  ScriptText& operator=(const ScriptText& other) {
    if (this == &other) return *this;
    if (other.block_ != nullptr) ++other.block_->Holders;  // before letting go: both may hold one block
    LetGo();
    block_ = other.block_;
    text_ = other.text_;
    size_ = other.size_;
    return *this;
  }
  ScriptText& operator=(ScriptText&& other) noexcept {
    if (this != &other) {
      LetGo();
      block_ = std::exchange(other.block_, nullptr);
      text_ = std::exchange(other.text_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ScriptText& operator=(std::nullptr_t) {
    LetGo();
    block_ = nullptr;
    text_ = nullptr;
    size_ = 0;
    return *this;
  }
  ~ScriptText() { LetGo(); }

  // A new text holding len bytes copied from data; no text when len is 0 or
  // the memory is exhausted (the caller reports the heap overflow).
  static ScriptText Copy(const char* data, std::size_t len) {
    ScriptText text = Block(len);
    if (text.text_ != nullptr) std::memcpy(text.text_, data, len);
    return text;
  }
  static ScriptText Copy(std::string_view text) { return Copy(text.data(), text.size()); }
  // A new text of len zero bytes.
  static ScriptText Zeroed(std::size_t len) {
    ScriptText text = Block(len);
    if (text.text_ != nullptr) std::memset(text.text_, 0, len);
    return text;
  }

  // A block of len bytes (content undefined), held as one text, for the
  // texts made Part of it; no text when len is 0 or the memory is exhausted.
  static ScriptText Block(std::size_t len) {
    ScriptText text;
    if (len == 0) return text;
    void* memory = ::operator new(sizeof(Header) + len, std::nothrow);
    if (memory == nullptr) return text;
    text.block_ = new (memory) Header{1};
    text.text_ = reinterpret_cast<char*>(text.block_ + 1);
    text.size_ = len;
    return text;
  }
  // The text of the len bytes at `at`, a range inside block that already
  // holds them; it keeps the block alive. No text when the range does not
  // lie inside the block.
  static ScriptText Part(const ScriptText& block, char* at, std::size_t len) {
    ScriptText text;
    if (len == 0 || block.block_ == nullptr || at < block.text_ ||
        static_cast<std::size_t>(at - block.text_) > block.size_ ||
        len > block.size_ - static_cast<std::size_t>(at - block.text_)) {
      return text;
    }
    text.block_ = block.block_;
    ++text.block_->Holders;
    text.text_ = at;
    text.size_ = len;
    return text;
  }

  class Cutter;

  char* get() const { return text_; }
  char& operator[](std::size_t i) const { return text_[i]; }
  std::size_t size() const { return size_; }  // bytes held; ScriptLen never exceeds it
  // A text always has its block, so "no text" asks for the block: a caller
  // that has asked knows that an assignment lets go of nothing.
  explicit operator bool() const { return block_ != nullptr; }

  // The same text (bound objects), not equal contents.
  friend bool operator==(const ScriptText& a, const ScriptText& b) { return a.text_ == b.text_; }
  friend bool operator==(const ScriptText& a, std::nullptr_t) { return a.block_ == nullptr; }

 private:
  // The start of a block; its bytes follow.
  struct Header {
    std::size_t Holders;
  };
  static_assert(alignof(Header) <= alignof(std::max_align_t));

  void LetGo() {
    if (block_ != nullptr && --block_->Holders == 0) {
      block_->~Header();
      ::operator delete(block_);
    }
  }

  Header* block_ = nullptr;  // the block this text keeps alive
  char* text_ = nullptr;
  std::size_t size_ = 0;
};

// The texts of one block cut in a row, as a decoder makes a board's texts
// from its stored bytes: the block is a copy of a stretch of them, and each
// cut is a Part of it, named by where its bytes lie in the stretch and
// bounded by it. The cuts are made through a Batch, a plain value that a
// loop keeps in registers, and the block's holder count is raised once for
// all of them when the cutter goes (raised cut by cut, each raise would wait
// on the one before). Until then no cut may be let go; copies of a cut are
// counted as usual, so they may be made and dropped freely.
class ScriptText::Cutter {
 public:
  class Batch {
   public:
    // The copy of the len bytes at `at` in the stretch, put in place of what
    // `to` held; false (to left without a text) when they do not lie inside
    // the stretch.
    bool CutInto(ScriptText& to, const std::uint8_t* at, std::size_t len) {
      to.LetGo();
      if (len == 0 || block_ == nullptr || at < from_ || at > to_ ||
          len > static_cast<std::size_t>(to_ - at)) {
        to.block_ = nullptr;
        to.text_ = nullptr;
        to.size_ = 0;
        return false;
      }
      to.block_ = block_;
      to.text_ = text_ + (at - from_);
      to.size_ = len;
      ++cuts_;
      return true;
    }
    explicit operator bool() const { return block_ != nullptr; }
    // The end of the stretch: a caller bounding its reads by it bounds its
    // cuts by the same test.
    const std::uint8_t* End() const { return to_; }

   private:
    friend class Cutter;
    Header* block_ = nullptr;
    char* text_ = nullptr;
    const std::uint8_t* from_ = nullptr;
    const std::uint8_t* to_ = nullptr;
    std::size_t cuts_ = 0;
  };

  Cutter() = default;
  Cutter(const Cutter&) = delete;
  Cutter& operator=(const Cutter&) = delete;
  ~Cutter() {
    if (block_.block_ != nullptr) block_.block_->Holders += cuts_;
  }

  // Makes the block, a copy of the bytes from `from` up to `to`. No block
  // when there are none or the memory is exhausted. Once only.
  void Start(const std::uint8_t* from, const std::uint8_t* to) {
    if (to <= from) return;
    block_ = Copy(reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from));
    from_ = from;
    to_ = to;
  }
  explicit operator bool() const { return block_.block_ != nullptr; }

  // A batch of cuts, which count once handed back to Finish.
  Batch Begin() const {
    Batch batch;
    batch.block_ = block_.block_;
    batch.text_ = block_.text_;
    batch.from_ = from_;
    batch.to_ = to_;
    return batch;
  }
  void Finish(const Batch& batch) { cuts_ += batch.cuts_; }

  // One cut on its own.
  bool CutInto(ScriptText& to, const std::uint8_t* at, std::size_t len) {
    Batch batch = Begin();
    const bool cut = batch.CutInto(to, at, len);
    Finish(batch);
    return cut;
  }

 private:
  ScriptText block_;
  const std::uint8_t* from_ = nullptr;
  const std::uint8_t* to_ = nullptr;
  std::size_t cuts_ = 0;
};

}  // namespace yrk
