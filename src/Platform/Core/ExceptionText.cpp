/*
 * Flattens a nested exception into a list of links, outermost first; one function takes the last
 * link's message, the other joins the whole list into one text.
 */
#include "Platform/Core/ExceptionText.h"

#include "Platform/Core/ClassName.h"

#include <vector>

namespace Platform {

namespace {

struct Link {
    std::string Type;
    std::string Message;
};

std::vector<Link> Chain(const std::exception_ptr& error)
{
    std::vector<Link> chain;
    std::exception_ptr current = error;
    while (current) {
        std::exception_ptr next;
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            chain.push_back({ FullClassNameOf(e), e.what() });
            try {
                // Throws the inner exception if e carries one; otherwise it returns, next stays
                // null and the loop ends.
                std::rethrow_if_nested(e);
            } catch (...) {
                next = std::current_exception();
            }
        } catch (...) {
            // Something that is not a std::exception cannot be asked for an inner one, so the
            // chain ends here.
            chain.push_back({ "unknown", "unknown error" });
        }
        current = next;
    }
    return chain;
}

} // namespace

std::string ExceptionMessage(const std::exception_ptr& error)
{
    const std::vector<Link> chain = Chain(error);
    return chain.empty() ? std::string() : chain.back().Message;
}

std::string ExceptionDescription(const std::exception_ptr& error)
{
    std::string text;
    for (const Link& link : Chain(error)) {
        if (!text.empty()) {
            text += " ---> ";
        }
        text += link.Type + ": " + link.Message;
    }
    return text;
}

} // namespace Platform
