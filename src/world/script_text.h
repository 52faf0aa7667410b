#pragma once
// The text of an object's script, owned by the board whose stats hold it.
// Bound objects hold the same text; it is released when the last stat
// holding it lets go (a stat set to nullptr, a board cleared or replaced), so
// a release can never free a text twice or free one still in use. A text is
// made only by copying bytes into a new block: no caller can hand a stat a
// pointer to memory the board does not own. The texts of one decoded board
// share one block (Within): each is its own range of it, and the block is
// freed with the last text that points into it.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace yrk {

class ScriptText {
 public:
  ScriptText() = default;
  ScriptText(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no script"

  // A new text holding len bytes copied from data; no text when len is 0 or
  // the memory is exhausted (the caller reports the heap overflow).
  static ScriptText Copy(const char* data, std::size_t len) {
    ScriptText text = Zeroed(len);
    if (text.text_ != nullptr) std::memcpy(text.text_.get(), data, len);
    return text;
  }
  static ScriptText Copy(std::string_view text) { return Copy(text.data(), text.size()); }
  // A new text of len zero bytes.
  static ScriptText Zeroed(std::size_t len) {
    ScriptText text;
    if (len == 0) return text;
    char* block = new (std::nothrow) char[len]();
    if (block == nullptr) return text;
    text.text_ = std::shared_ptr<char[]>(block);
    text.size_ = len;
    return text;
  }

  // A block of len bytes (content undefined) for texts made Within it; null
  // when len is 0 or the memory is exhausted.
  static std::shared_ptr<char[]> Block(std::size_t len) {
    if (len == 0) return nullptr;
    char* block = new (std::nothrow) char[len];
    if (block == nullptr) return nullptr;
    return std::shared_ptr<char[]>(block);
  }
  // A text of len bytes copied from data to at, a range inside block that no
  // other text uses; it keeps the block alive.
  static ScriptText Within(const std::shared_ptr<char[]>& block, char* at, const char* data, std::size_t len) {
    ScriptText text;
    if (len == 0) return text;
    std::memcpy(at, data, len);
    text.text_ = std::shared_ptr<char[]>(block, at);
    text.size_ = len;
    return text;
  }

  char* get() const { return text_.get(); }
  char& operator[](std::size_t i) const { return text_[i]; }
  std::size_t size() const { return size_; }  // bytes held; ScriptLen never exceeds it
  explicit operator bool() const { return text_ != nullptr; }

  // The same text (bound objects), not equal contents.
  friend bool operator==(const ScriptText& a, const ScriptText& b) { return a.text_ == b.text_; }
  friend bool operator==(const ScriptText& a, std::nullptr_t) { return a.text_ == nullptr; }

 private:
  std::shared_ptr<char[]> text_;
  std::size_t size_ = 0;
};

}  // namespace yrk
