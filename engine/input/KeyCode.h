#pragma once
// Keyboard keys, named as input scripts and axis settings write them ("Escape", "Space", "W", "UpArrow").
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// One list feeds both the enumeration and its names, so the two cannot drift apart.
// clang-format off
#define TENFOLD_KEYS(X)                                                                                     \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M)                                        \
    X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                        \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9)     \
    X(Space) X(Return) X(KeypadEnter) X(Escape) X(Tab) X(Backspace) X(Delete) X(Insert) X(Home) X(End)     \
    X(PageUp) X(PageDown) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                                \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                              \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)
// clang-format on

enum class Key : uint16_t {
#define TENFOLD_KEY_ENUM(name) name,
    TENFOLD_KEYS(TENFOLD_KEY_ENUM)
#undef TENFOLD_KEY_ENUM
        Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace engine
