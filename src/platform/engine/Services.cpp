#include "platform/engine/Services.h"

#include "platform/base/Log.h"

namespace hp {

bool Application::openWebAddress(std::string_view url) {
    // Only a plain https address goes out: no other scheme, no spaces or control
    // characters that a browser launcher could read as something else.
    bool safe = url.starts_with("https://") && url.size() > 8;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '\\')
            safe = false;
    if (!safe) {
        Log::warning("refused to open web address '" + std::string(url) +
                     "': only https:// addresses are opened");
        return false;
    }
    opened_.emplace_back(url);
    return openInBrowser(url);
}

} // namespace hp
