// Pointers in messages. A message's LParam has 32 bits, too few for an address, so a message that
// carries a pointer (EM_SETRECTNP's rectangle, LB_SELECTSTRING's text) carries a token that stands
// for it while a TMessagePointer lives: long enough for a Perform or SendMessage in this process.
// A token read back as another type, a stale token or a made-up number gives nullptr.
#pragma once

#include <cstdint>
#include <typeinfo>

namespace platform {

namespace detail {
uint32_t RegisterMessagePointer(const void* Pointer, const std::type_info& Type);
void UnregisterMessagePointer(uint32_t Token);
const void* FindMessagePointer(uint32_t Token, const std::type_info& Type);
} // namespace detail

class TMessagePointer {
public:
    // Stands for Pointer (not owned; it must outlive this object) until this object goes.
    template <class T>
    explicit TMessagePointer(const T* Pointer) : Token(detail::RegisterMessagePointer(Pointer, typeid(T)))
    {}
    ~TMessagePointer() { detail::UnregisterMessagePointer(Token); }
    TMessagePointer(const TMessagePointer&) = delete;
    TMessagePointer& operator=(const TMessagePointer&) = delete;

    // The value to put into LParam; never 0.
    uint32_t GetToken() const { return Token; }

private:
    uint32_t Token;
};

// What LParam stands for, if it is a live token for a T; nullptr otherwise.
template <class T>
const T* MessagePointerOf(uint32_t LParam)
{
    return static_cast<const T*>(detail::FindMessagePointer(LParam, typeid(T)));
}

} // namespace platform
