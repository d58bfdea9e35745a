#pragma once
// The built web game served from the game server's own origin (lexitorn-server --web DIR),
// so the page's requests to the game's endpoints need no cross-origin headers.
//
// The folder's files are read once, at start: only regular files directly in it, with plain
// names, are served, so no request can reach anything else. "/" is index.html. Each answer
// has its content type and an ETag; a request whose If-None-Match names it is answered 304.
// Every file is revalidated on each load (names do not change between builds), the service
// worker too, so a new build is seen on the next visit; HEAD is answered as GET, without
// the body. The web app manifest has its own type.
// A file with a NAME.br or NAME.gz beside it is sent compressed (Content-Encoding: br, else
// gzip) to a browser that accepts it; a lone NAME.gz or NAME.br is not served.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "server/http/HttpListener.h"

namespace server::http {

class WebFiles {
  public:
    // Reads the folder; nothing, with the reason in `error`, when it cannot be read or holds
    // no index.html.
    static std::unique_ptr<WebFiles> load(const std::filesystem::path& dir, std::string* error);

    // The answer to a request for a file, or nothing for a path that names none.
    std::optional<HttpResponse> answer(const HttpRequest& request) const;

    // The content type of a file name by its ending.
    static std::string contentType(const std::string& name);

  private:
    struct File {
        std::string body, gzipped, brotli, etag, type;
    };
    std::map<std::string, File, std::less<>> files_;
};

}  // namespace server::http
