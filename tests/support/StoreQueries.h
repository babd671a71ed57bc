#pragma once
// The Java part's store answers its list queries (`getItem`) through a test's function, which
// is given the query and the stand-in's own body to call for the store's real answer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "java/ClassRegistry.h"

namespace testsupport {

using StoreQuery =
    std::function<javapart::JavaValue(const javapart::MethodCall& call, const javapart::StaticMethod& own)>;

inline void answerStoreQueries(StoreQuery answer) {
    javapart::ClassRegistry& registry = javapart::ClassRegistry::instance();
    const char* const signature = "(Ljava/lang/String;II)Ljava/lang/String;";
    auto store = registry.findClass(javapart::ClassRegistry::fullName("PelfinLocalStorage"));
    ASSERT_NE(store, nullptr);
    const javapart::JavaClass::Method* method = registry.findStaticMethod(*store, "getItem", signature);
    ASSERT_NE(method, nullptr);
    std::shared_ptr<const javapart::StaticMethod> own = registry.bodyOf(*method);
    registry.addStaticMethod(
        "PelfinLocalStorage", "getItem", signature,
        [answer = std::move(answer), own](const javapart::MethodCall& call) { return answer(call, *own); });
}

}  // namespace testsupport
