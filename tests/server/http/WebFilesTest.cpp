// The built web game served beside the endpoints (--web): content types, caching, gzip copies,
// HEAD requests, and nothing outside the folder's own plain files.
#include <httplib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "server/http/CommandLine.h"
#include "server/http/WebFiles.h"
#include "tests/server/http/RawConnection.h"
#include "tests/server/http/TestServer.h"

namespace {

using lexitorn::test::RawConnection;
using lexitorn::test::TempFolder;
using lexitorn::test::TestServer;

// Runs a real server on a temporary site folder and checks over HTTP what it sends for that
// folder's files. A fixture writes the files first, then starts the server on them, and the tests
// send requests through one helper that returns the bytes undecoded. HEAD is checked on a raw
// connection against the GET answer for the same path. The last two tests need no server: they
// call the folder loader and the command line parser directly.
void write(const std::filesystem::path& file, const std::string& text) {
    // Binary mode keeps the byte counts exact on every platform. The temporary stream closes at
    // the end of the statement, so the file is complete before the next step.
    std::ofstream(file, std::ios::binary) << text;
}

class WebFilesServed : public ::testing::Test {
  protected:
    WebFilesServed() {
        write(site_.path() / "index.html", "<!doctype html><title>Lexitorn</title>");
        write(site_.path() / "lexitorn.js", "console.log('plain');");
        // Just the two gzip signature bytes and some text, 13 bytes in all, not a stream that can
        // be unpacked.
        write(site_.path() / "lexitorn.js.gz", std::string("\x1f\x8b compressed", 13));
        // The length is given because the text starts with a zero byte; without it the string
        // would be empty.
        write(site_.path() / "lexitorn.wasm", std::string("\0asm\1\0\0\0", 8));
        write(site_.path() / "lexitorn.wasm.br", "brotli bytes");
        write(site_.path() / "lexitorn.wasm.gz", "gzip bytes");
        write(site_.path() / "manifest.webmanifest", "{\"name\": \"Lexitorn\"}");
        write(site_.path() / "sw.js", "self.addEventListener('fetch', () => {});");
        write(site_.path() / ".hidden", "secret");
        std::filesystem::create_directories(site_.path() / "sub");
        write(site_.path() / "sub" / "inner.js", "inner");
        write(outside_.path() / "secret.txt", "outside");
        server::http::ServerOptions o;
        o.webDir = site_.path();
        // Started last, when the folder is filled: loading a folder that has no index.html is
        // refused.
        server_ = std::make_unique<TestServer>(o);
    }

    // The result is false when no answer arrived at all, so callers test it before they read a
    // status or header.
    httplib::Result get(const std::string& path, const httplib::Headers& headers = {}) {
        httplib::Client c("127.0.0.1", server_->port());
        c.set_decompress(false);  // the bytes as sent
        return c.Get(path, headers);
    }

    TempFolder site_, outside_;
    // Declared after the folders, so it is destroyed before them and the server stops while they
    // still exist.
    std::unique_ptr<TestServer> server_;
};

TEST_F(WebFilesServed, EachFileWithItsTypeAndCaching) {
    struct Case {
        const char* path;
        const char* type;
        // A std::string rather than a char pointer, since the wasm body contains zero bytes.
        std::string body;
    };
    const Case cases[] = {
        {"/", "text/html; charset=utf-8", "<!doctype html><title>Lexitorn</title>"},
        {"/index.html", "text/html; charset=utf-8", "<!doctype html><title>Lexitorn</title>"},
        {"/lexitorn.js", "text/javascript; charset=utf-8", "console.log('plain');"},
        {"/lexitorn.wasm", "application/wasm", std::string("\0asm\1\0\0\0", 8)},
        {"/manifest.webmanifest", "application/manifest+json; charset=utf-8",
         "{\"name\": \"Lexitorn\"}"},
        {"/sw.js", "text/javascript; charset=utf-8", "self.addEventListener('fetch', () => {});"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = get(c.path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(r->body, c.body);
        // With no-cache a browser may keep the file but must ask again before using it, which is
        // what the ETag requests below imitate.
        EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache");
        // The script and the wasm have compressed copies, yet a request that names no encoding
        // gets the plain file.
        EXPECT_FALSE(r->has_header("Content-Encoding"));
        // The tag the browser holds: the same file is not sent again.
        const std::string tag = r->get_header_value("ETag");
        ASSERT_FALSE(tag.empty());
        auto again = get(c.path, {{"If-None-Match", tag}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304);
        EXPECT_TRUE(again->body.empty());
        // A tag that does not match brings the whole file, so 304 depends on the tag's value and
        // not on the header being there.
        auto other = get(c.path, {{"If-None-Match", "\"something else\""}});
        ASSERT_TRUE(other);
        EXPECT_EQ(other->status, 200);
    }
}

TEST_F(WebFilesServed, ACompressedCopyGoesToBrowsersThatTakeIt) {
    const std::string gzipJs("\x1f\x8b compressed", 13), plainJs = "console.log('plain');";
    const std::string plainWasm("\0asm\1\0\0\0", 8);
    struct Case {
        const char* path;
        const char* accept;
        const char* encoding;
        std::string body;
    };
    // The script has a gzip copy; the wasm a Brotli one too, which goes first.
    const Case cases[] = {{"/lexitorn.js", "gzip, deflate, br", "gzip", gzipJs},
                          {"/lexitorn.js", "br;q=1.0, gzip;q=0.8", "gzip", gzipJs},
                          {"/lexitorn.js", "gzip;q=0", "", plainJs},
                          {"/lexitorn.js", "deflate, br", "", plainJs},
                          {"/lexitorn.js", "", "", plainJs},
                          {"/lexitorn.js", "x-gzip", "gzip", gzipJs},
                          {"/lexitorn.wasm", "gzip, deflate, br, zstd", "br", "brotli bytes"},
                          {"/lexitorn.wasm", "br;q=0, gzip", "gzip", "gzip bytes"},
                          {"/lexitorn.wasm", "gzip", "gzip", "gzip bytes"},
                          {"/lexitorn.wasm", "br", "br", "brotli bytes"},
                          {"/lexitorn.wasm", "", "", plainWasm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.accept);
        httplib::Headers h;
        // An empty entry means the header is left out, not sent with an empty value.
        if (*c.accept) h.emplace("Accept-Encoding", c.accept);
        auto r = get(c.path, h);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, c.body);
        // A missing header reads as an empty string, so "" in the table stands for no encoding.
        EXPECT_EQ(r->get_header_value("Content-Encoding"), c.encoding);
        // Expected on plain answers too, so that a shared cache does not hand one browser's
        // encoding to another.
        EXPECT_EQ(r->get_header_value("Vary"), "Accept-Encoding");
    }
    // The type describes the unpacked script, not the gzip wrapping.
    EXPECT_EQ(get("/lexitorn.js", {{"Accept-Encoding", "gzip"}})->get_header_value("Content-Type"),
              "text/javascript; charset=utf-8");
}

TEST_F(WebFilesServed, HeadAnswersAsGetWithoutTheBody) {
    struct Case {
        const char* path;
        const char* accept;
        std::size_t length;
    };
    // Lengths are those of the bytes GET would send: 21 for the plain script, 13 for its gzip
    // copy. sw.js has no copy, so it stays at 41 even when gzip is accepted. The missing file's 0
    // is never compared.
    const Case cases[] = {{"/", "", 38},
                          {"/lexitorn.js", "", 21},
                          {"/lexitorn.js", "gzip", 13},
                          {"/sw.js", "gzip", 41},
                          {"/missing.js", "", 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.path) + " " + k.accept);
        httplib::Headers h;
        if (*k.accept) h.emplace("Accept-Encoding", k.accept);
        auto full = get(k.path, h);
        ASSERT_TRUE(full);
        // The bytes of the HEAD answer as sent: its headers end it.
        RawConnection raw(server_->port());
        ASSERT_TRUE(raw.connected());
        // A raw request is used because an HTTP client expects no body after HEAD and could hide
        // extra bytes. "Connection: close" lets the end of the connection mark the end of the
        // answer.
        ASSERT_TRUE(
            raw.send(std::string("HEAD ") + k.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                     (*k.accept ? std::string("Accept-Encoding: ") + k.accept + "\r\n" : "") +
                     "Connection: close\r\n\r\n"));
        const std::string head = raw.readAll(std::chrono::seconds(5));
        const std::size_t end = head.find("\r\n\r\n");
        // Must stop here if the blank line is missing, as the sums below rely on its position.
        ASSERT_NE(end, std::string::npos) << head;
        EXPECT_EQ(end + 4, head.size()) << "a body came after the headers";
        // "HTTP/1.1 " takes nine characters, so the three status digits start at index 9.
        EXPECT_EQ(head.substr(9, 3), std::to_string(full->status));
        if (full->status != 200) continue;
        EXPECT_EQ(full->body.size(), k.length);
        // Matches a whole header line, line breaks included, so a length of 13 is not found inside
        // 138.
        auto has = [&](const std::string& name, const std::string& value) {
            return head.find("\r\n" + name + ": " + value + "\r\n") != std::string::npos;
        };
        EXPECT_TRUE(has("Content-Length", std::to_string(k.length))) << head;
        EXPECT_TRUE(has("Content-Type", full->get_header_value("Content-Type"))) << head;
        EXPECT_TRUE(has("ETag", full->get_header_value("ETag"))) << head;
    }
}

TEST_F(WebFilesServed, NothingElseIsReachable) {
    const std::string outside = outside_.path().filename().string();
    // Hidden files, subfolders, parent paths both plain and percent-encoded, and compressed copies
    // asked for by their own names must all look like a file that does not exist.
    for (const std::string& path : std::vector<std::string>{
             "/.hidden", "/sub/inner.js", "/sub", "/../" + outside + "/secret.txt",
             "/%2e%2e/" + outside + "/secret.txt", "/lexitorn.js.gz", "/lexitorn.wasm.br",
             "/missing.js", "//etc/passwd"}) {
        SCOPED_TRACE(path);
        auto r = get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 404);
        // Some requested paths contain these words themselves, so an error page that repeats the
        // path fails as well.
        EXPECT_EQ(r->body.find("secret"), std::string::npos);
        EXPECT_EQ(r->body.find("inner"), std::string::npos);
    }
    // Files are for GET; the endpoints keep their own rules.
    httplib::Client c("127.0.0.1", server_->port());
    auto post = c.Post("/index.html", "a=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
    // An endpoint that takes POST answers GET with 405 and its own Allow list, rather than the 404
    // of an unknown file.
    auto api = c.Get("/registernewplayer");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->status, 405);
    EXPECT_EQ(api->get_header_value("Allow"), "POST");
}

TEST(WebFiles, AFolderWithoutAPageIsRefused) {
    TempFolder empty;
    std::string error;
    EXPECT_FALSE(server::http::WebFiles::load(empty.path(), &error));
    EXPECT_NE(error.find("index.html"), std::string::npos) << error;
    // A folder that does not exist gives a different message from one that lacks its page.
    EXPECT_FALSE(server::http::WebFiles::load(empty.path() / "missing", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(WebFiles, TheCommandLineNamesTheFolder) {
    const auto cl = server::http::parseCommandLine({"--data", "d", "--web", "build/web/site"});
    ASSERT_EQ(cl.error, "");
    EXPECT_EQ(cl.options.webDir, "build/web/site");
    EXPECT_TRUE(server::http::parseCommandLine({"--data", "d"}).options.webDir.empty());
    // "--data d" alone is accepted apart from the folder option, so the errors here come from
    // --web: once with no value after it, once with an empty one.
    EXPECT_NE(server::http::parseCommandLine({"--data", "d", "--web"}).error, "");
    EXPECT_NE(server::http::parseCommandLine({"--data", "d", "--web="}).error, "");
    EXPECT_NE(server::http::helpText().find("--web DIR"), std::string::npos);
}

}  // namespace
