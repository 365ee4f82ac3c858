#pragma once
#include <cstddef>
#include <functional>
#include <string_view>

namespace kelvora::linux_platform {

// Registry key paths and value names compare without regard to ASCII case, as the
// registry itself compares them; other bytes (code page 1252 letters) compare as they
// are.
constexpr char FoldAsciiCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool SameRegistryName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i]))
            return false;
    }
    return true;
}

// Hash and equality of registry names for unordered containers, looked up by
// std::string_view without building a string. The hash folds the name a piece at a
// time into a buffer on the stack and hashes the pieces as the standard library hashes
// strings; equality tries the bytes as they are first (a program asks for its own
// names as it wrote them).
struct RegistryNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const {
        constexpr size_t kPiece = 64;
        char folded[kPiece];
        size_t h = name.size();
        while (!name.empty()) {
            const size_t n = name.size() < kPiece ? name.size() : kPiece;
            for (size_t i = 0; i < n; ++i)
                folded[i] = FoldAsciiCase(name[i]);
            h = h * 31 + std::hash<std::string_view>{}(std::string_view(folded, n));
            name.remove_prefix(n);
        }
        return h;
    }
};

struct RegistryNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return a == b || SameRegistryName(a, b);
    }
};

}  // namespace kelvora::linux_platform
