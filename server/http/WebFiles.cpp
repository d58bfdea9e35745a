/*
 * Serves the files of one folder from memory. load reads the folder once, without its subfolders,
 * gives each file a type and a tag and attaches its packed copies; answer then only looks names up
 * among what was loaded. A request therefore reads no file, and a change on disk shows only after
 * another load.
 */
#include "server/http/WebFiles.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace server::http {
namespace {

// Decides which files of the folder are served: hidden files and names with a space, a slash or a
// non-ASCII byte are passed over by load without an error.
bool plainName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == '_'))
            return false;
    return true;
}

// The size test must come first: without it the subtraction would wrap and substr would throw for
// a text shorter than `end`.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// An empty file gives an empty string, which is not the same as nullopt for one that cannot be
// opened. Binary mode keeps the bytes, and so the tag, free of line-ending translation.
std::optional<std::string> readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return body;
}

// FNV-1a of the content: the same file always has the same tag.
std::string etagOf(const std::string& body) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : body) h = (h ^ c) * 1099511628211ull;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string tag = "\"";
    // Sixteen digits, highest first, leading zeros kept. The quotes are part of an ETag's syntax
    // and take part in the comparison in answer.
    for (int shift = 60; shift >= 0; shift -= 4) tag += kHex[(h >> shift) & 15];
    return tag + "\"";
}

// Whether an Accept-Encoding value accepts `coding` (not with q=0); "x-gzip" is gzip.
bool accepts(std::string_view header, std::string_view coding) {
    // Each round cuts one item off the header, and the first item naming the coding decides. A "*"
    // item matches no coding here, so it leads to the plain body.
    while (!header.empty()) {
        const std::size_t comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        const std::size_t semi = item.find(';');
        std::string_view name = item.substr(0, semi);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name != coding && !(coding == "gzip" && name == "x-gzip")) continue;
        if (semi == std::string_view::npos) return true;
        std::string_view params = item.substr(semi + 1);
        while (!params.empty() && params.front() == ' ') params.remove_prefix(1);
        // A parameter other than q does not count against the coding.
        if (params.rfind("q=", 0) != 0) return true;
        // "gzip;q=0" gives 0 and is refused, "gzip;q=0.5" is accepted; a value that is not a
        // number also reads as 0. The copy into a string is needed because strtod wants a
        // terminating zero, which a view does not have.
        return std::strtod(std::string(params.substr(2)).c_str(), nullptr) > 0;
    }
    return false;
}

}  // namespace

// Goes by the ending, case-sensitively; an unknown one is sent as plain bytes. load calls it with
// the name of the original, never with that of a ".gz" or ".br" copy.
std::string WebFiles::contentType(const std::string& name) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json; charset=utf-8"},
        {".webmanifest", "application/manifest+json; charset=utf-8"},
        {".ttf", "font/ttf"},
        {".woff2", "font/woff2"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const auto& [end, type] : kTypes)
        if (endsWith(name, end)) return std::string(type);
    return "application/octet-stream";
}

std::unique_ptr<WebFiles> WebFiles::load(const std::filesystem::path& dir, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](std::string why) -> std::unique_ptr<WebFiles> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // With an error code, a missing or unreadable folder comes back as a message instead of an
    // exception.
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return fail("cannot read the web folder " + dir.string() + ": " + ec.message());
    auto files = std::unique_ptr<WebFiles>(new WebFiles());
    // A folder is listed in no particular order, so a copy may turn up before its original. The
    // copies wait here, under the original's name, until all files are read.
    std::map<std::string, std::string> gzipped, brotli;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!plainName(name) || !entry.is_regular_file(ec)) continue;
        auto body = readWhole(entry.path());
        if (!body) return fail("cannot read " + entry.path().string());
        if (endsWith(name, ".gz")) {
            // "app.js.gz" is kept as "app.js".
            gzipped[name.substr(0, name.size() - 3)] = std::move(*body);
            continue;
        }
        if (endsWith(name, ".br")) {
            brotli[name.substr(0, name.size() - 3)] = std::move(*body);
            continue;
        }
        File f;
        // The tag must be taken before the body is moved away below.
        f.etag = etagOf(*body);
        f.type = contentType(name);
        f.body = std::move(*body);
        files->files_.emplace(name, std::move(f));
    }
    // The member pointer picks the field each set of copies goes to. A copy whose original is not
    // in the folder is dropped, so it cannot be fetched under any name.
    for (const auto& [copies, member] :
         {std::pair{&gzipped, &File::gzipped}, std::pair{&brotli, &File::brotli}})
        for (auto& [name, body] : *copies)
            if (auto f = files->files_.find(name); f != files->files_.end())
                f->second.*member = std::move(body);
    // answer turns "/" into this name, so a folder without it is refused at load.
    if (!files->files_.count("index.html")) return fail("the web folder has no index.html");
    return files;
}

// nullopt means that no loaded file has this path, whatever the method; the 405 is given only for
// a file that exists.
std::optional<HttpResponse> WebFiles::answer(const HttpRequest& request) const {
    std::string_view path = request.path;
    if (path.empty() || path.front() != '/') return std::nullopt;
    path.remove_prefix(1);
    if (path.empty()) path = "index.html";
    // The path is a key and is never joined to a folder, so one with a further slash or ".."
    // simply finds nothing.
    const auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    const File& f = it->second;
    HttpResponse res;
    // HEAD is answered as GET; the listener sends its headers without the body.
    if (request.method != "GET" && request.method != "HEAD") {
        res.status = 405;
        res.contentType = "text/plain; charset=utf-8";
        res.body = "Method Not Allowed\n";
        res.headers.emplace_back("Allow", "GET, HEAD");
        return res;
    }
    res.contentType = f.type;
    res.headers.emplace_back("ETag", f.etag);
    // Names stay the same from build to build, so every file is revalidated (a 304 when it
    // did not change); the service worker must be, for the browser to see a new build.
    res.headers.emplace_back("Cache-Control", "no-cache");
    // Sent even when the plain body goes out, so that a cache between does not hand one client's
    // encoding to another that cannot read it.
    if (!f.gzipped.empty() || !f.brotli.empty())
        res.headers.emplace_back("Vary", "Accept-Encoding");
    res.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // Compared as a whole, and only after the headers above are set, so the 304 carries them too.
    if (request.ifNoneMatch == f.etag) {
        res.status = 304;
        return res;
    }
    // Brotli where the browser takes it (it packs the wasm a fifth smaller), else gzip.
    if (!f.brotli.empty() && accepts(request.acceptEncoding, "br")) {
        res.headers.emplace_back("Content-Encoding", "br");
        res.body = f.brotli;
    } else if (!f.gzipped.empty() && accepts(request.acceptEncoding, "gzip")) {
        res.headers.emplace_back("Content-Encoding", "gzip");
        res.body = f.gzipped;
    } else {
        // Also reached when packed copies exist but the request accepts neither.
        res.body = f.body;
    }
    return res;
}

}  // namespace server::http
