#pragma once
// Multicast events. Raising is synchronous, in subscription order, over a
// snapshot of the subscriber list: a handler added while raising is not called
// this time, and a handler removed while raising still is (the snapshot was
// taken before).

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cordon {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler fn) { return AddEntry(nullptr, {}, std::move(fn)); }

    // Subscribes a member function; Remove(obj, method) takes it off again.
    template <class C>
    Token Add(C* obj, void (C::*method)(Args...)) {
        return AddEntry(obj, MethodKey(method), [obj, method](Args... a) { (obj->*method)(a...); });
    }

    void Remove(Token token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->token == token) {
                entries_.erase(it);
                return;
            }
    }

    // Removes the most recent subscription of that member function on that
    // object, if any (subscribing twice needs removing twice).
    template <class C>
    void Remove(C* obj, void (C::*method)(Args...)) {
        const std::string key = MethodKey(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if ((*it)->owner == obj && (*it)->method == key) {
                entries_.erase(std::next(it).base());
                return;
            }
    }

    // Removes every subscription made through Add(obj, ...).
    void RemoveAll(const void* owner) {
        std::erase_if(entries_, [owner](const auto& e) { return e->owner == owner; });
    }
    void Clear() { entries_.clear(); }

    void Raise(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) e->fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        Token token;
        const void* owner;
        std::string method;
        Handler fn;
    };

    template <class M>
    static std::string MethodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    Token AddEntry(const void* owner, std::string method, Handler fn) {
        const Token t = ++next_;
        entries_.push_back(std::make_shared<const Entry>(Entry{t, owner, std::move(method), std::move(fn)}));
        return t;
    }

    std::vector<std::shared_ptr<const Entry>> entries_;
    Token next_ = 0;
};

}  // namespace cordon
