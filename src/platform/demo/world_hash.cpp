/*
 * Hashes a file with SHA-256 and returns the digest as hexadecimal text. Sha256OfFile opens the
 * file, gets the table of libcrypto functions from LoadCrypto and feeds the content through them
 * in blocks. The table is filled once per process and shared by later calls.
 */
#include "platform/demo/world_hash.h"

#include <dlfcn.h>
#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

namespace yrk {

namespace {

// libcrypto is opened on the first hash rather than linked: only a demo
// recorded or played needs it, and loading it costs an ordinary start more
// than everything else the start does.
struct Crypto {
  // decltype takes only the types from the OpenSSL header; it makes no reference that the linker
  // would have to resolve.
  decltype(&EVP_MD_CTX_new) NewContext = nullptr;
  decltype(&EVP_MD_CTX_free) FreeContext = nullptr;
  decltype(&EVP_sha256) Sha256 = nullptr;
  decltype(&EVP_DigestInit_ex) Init = nullptr;
  decltype(&EVP_DigestUpdate) Update = nullptr;
  decltype(&EVP_DigestFinal_ex) Final = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

// The library's functions, looked up once; null when it cannot be loaded.
const Crypto* LoadCrypto(std::string* error) {
  // Kept beside the cached result: a failed load is not tried again, and later calls report the
  // same cause.
  static std::string failure;
  static const Crypto* const crypto = []() -> const Crypto* {
    // RTLD_NOW makes unresolved symbols fail here and not in a later call. The handle stays open
    // because the stored pointers lead into the library.
    void* library = dlopen(YRK_CRYPTO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    static Crypto found;
    if (library == nullptr || !Find(library, "EVP_MD_CTX_new", &found.NewContext) ||
        !Find(library, "EVP_MD_CTX_free", &found.FreeContext) || !Find(library, "EVP_sha256", &found.Sha256) ||
        !Find(library, "EVP_DigestInit_ex", &found.Init) || !Find(library, "EVP_DigestUpdate", &found.Update) ||
        !Find(library, "EVP_DigestFinal_ex", &found.Final)) {
      // dlerror may return null, hence the fallback text.
      const char* message = dlerror();
      failure = message != nullptr ? message : "cannot load " YRK_CRYPTO_LIBRARY;
      return nullptr;
    }
    return &found;
  }();
  if (crypto == nullptr) *error = "SHA-256 is not available: " + failure;
  return crypto;
}

}  // namespace

bool Sha256OfFile(const std::string& path, std::string* hex, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  const Crypto* crypto = LoadCrypto(error);
  if (crypto == nullptr) return false;
  // The context is released through the loaded function on every return path.
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(crypto->NewContext(), crypto->FreeContext);
  if (!ctx || crypto->Init(ctx.get(), crypto->Sha256(), nullptr) != 1) {
    *error = "SHA-256 is not available";
    return false;
  }
  std::array<char, 65536> buffer{};
  while (in) {
    in.read(buffer.data(), buffer.size());
    // The last read usually falls short and sets the fail state, yet its bytes count: 100000 bytes
    // arrive as 65536 and then 34464.
    if (in.gcount() > 0) crypto->Update(ctx.get(), buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  // End of file also sets the fail state, so only bad() tells a read error from a normal end.
  if (in.bad()) {
    *error = "cannot read " + path;
    return false;
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  crypto->Final(ctx.get(), digest.data(), &size);
  static constexpr char kHex[] = "0123456789abcdef";
  hex->clear();
  // SHA-256 gives 32 bytes, hence 64 digits.
  for (unsigned int i = 0; i < size; ++i) {
    hex->push_back(kHex[digest[i] >> 4]);
    hex->push_back(kHex[digest[i] & 15]);
  }
  return true;
}

}  // namespace yrk
