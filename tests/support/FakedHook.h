#pragma once
// A hook of the app replaced by a test's fake for one scope; the app's own comes back after.
#include <utility>

namespace testsupport {

template <typename Hook>
class FakedHook {
public:
    FakedHook(Hook& hook, Hook fake) : m_hook(hook), m_saved(hook) { m_hook = std::move(fake); }
    ~FakedHook() { m_hook = std::move(m_saved); }
    FakedHook(const FakedHook&) = delete;
    FakedHook& operator=(const FakedHook&) = delete;

private:
    Hook& m_hook;
    Hook m_saved;
};

}  // namespace testsupport
