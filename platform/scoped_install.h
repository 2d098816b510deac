// A service installed for one scope: the backend goes in on construction and whatever was
// installed before comes back on destruction, however the scope ends (an early return, a
// failed test assertion, an exception). A global never outlives the backend it points at.
//
//     NullAds ads;
//     const ScopedInstall<Ads> installed(&ads);
//
// Any service with a static `install(Backend*)` and a static `installed()` answering what is
// in place takes one. Scopes nest: the inner one restores the outer one's backend.
#pragma once

#include <type_traits>

namespace bl {

template <class Service>
class [[nodiscard]] ScopedInstall {
  public:
    using Backend = std::remove_pointer_t<decltype(Service::installed())>;

    explicit ScopedInstall(Backend* backend) : previous_(Service::installed()) {
        Service::install(backend);
    }
    ~ScopedInstall() { Service::install(previous_); }

    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;
    ScopedInstall(ScopedInstall&&) = delete;
    ScopedInstall& operator=(ScopedInstall&&) = delete;

  private:
    Backend* previous_;
};

}  // namespace bl
