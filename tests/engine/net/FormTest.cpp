// The form encoding against the application/x-www-form-urlencoded vectors of the shared
// conformance data.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/net/Form.h"

using engine::net::Form;
using engine::net::FormField;
using nlohmann::json;

namespace {

// The data is parsed on the first call and shared afterwards, so the returned reference stays
// valid for all tests. If the file is missing the lambda throws, which fails the calling test and
// leaves the static uninitialized; the next call tries again.
const json& vectors() {
    static const json data = [] {
        std::ifstream in(std::string(LEXITORN_TEST_DATA_DIR) + "/urlencoded/vectors.json");
        if (!in) throw std::runtime_error("tests/data/urlencoded/vectors.json not found");
        return json::parse(in);
    }();
    return data;
}

// Expects a list of [name, value] arrays. A missing element or one that is not a string throws
// instead of being skipped. Order and repeated names are kept, since both matter to the encoding.
std::vector<FormField> pairsOf(const json& list) {
    std::vector<FormField> out;
    for (const auto& p : list)
        out.emplace_back(p.at(0).get<std::string>(), p.at(1).get<std::string>());
    return out;
}

bool hasLineBreak(const std::vector<FormField>& fields) {
    for (const auto& [n, v] : fields)
        if ((n + v).find_first_of("\r\n") != std::string::npos) return true;
    return false;
}

TEST(FormEncoding, SerializesEveryConformanceVector) {
    const auto& cases = vectors().at("serialize").at("cases");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        const auto fields = pairsOf(c.at("pairs"));
        Form form;
        // Built through add() here, whereas the submission test passes the whole list to
        // formEncode; together they cover both ways in.
        for (const auto& [n, v] : fields) form.add(n, v);
        EXPECT_EQ(form.encode(), c.at("output").get<std::string>()) << c.at("test");
    }
}

// Form submission differs from the serializer only in rewriting line breaks to CRLF. Our
// forms send text byte for byte (the server reads exactly what the game wrote), so only
// the vectors without line breaks apply; the others must equal the plain serializer.
TEST(FormEncoding, MatchesFormSubmissionVectorsWithoutLineBreaks) {
    int checked = 0;
    for (const auto& c : vectors().at("form_submission").at("cases")) {
        const auto fields = pairsOf(c.at("pairs"));
        if (hasLineBreak(fields)) {
            // The expected output in the data has the breaks rewritten to CRLF, so it cannot be
            // compared. Decoding our own encoding must instead give back the original fields.
            EXPECT_EQ(engine::net::formDecode(engine::net::formEncode(fields)), fields)
                << "line breaks arrive unchanged: " << c.at("test");
            continue;
        }
        EXPECT_EQ(engine::net::formEncode(fields), c.at("output").get<std::string>())
            << c.at("test");
        ++checked;
    }
    // Guards against data in which nearly every vector is skipped, which would let the test pass
    // without comparing anything much.
    EXPECT_GT(checked, 5);
}

TEST(FormEncoding, LineBreaksAndTildeAreEscapedByteForByte) {
    // A lone LF becomes %0A, the CRLF pair %0D%0A and a lone CR %0D; none is normalized to
    // another.
    EXPECT_EQ(Form({{"a", "x\ny\r\nz\r"}}).encode(), "a=x%0Ay%0D%0Az%0D");
    // The tilde is escaped while * - . _ stay as they are, unlike in usual URL escaping, which
    // leaves the tilde alone.
    EXPECT_EQ(Form({{"~", "*-._"}}).encode(), "%7E=*-._");
    EXPECT_EQ(Form().encode(), "");
    // Two empty pairs still produce their separators, so they differ from the form without fields
    // above.
    EXPECT_EQ(Form({{"", ""}, {"", ""}}).encode(), "=&=");
}

TEST(FormDecoding, ParsesEveryConformanceVector) {
    for (const auto& c : vectors().at("parse").at("cases")) {
        const std::string input = c.at("input").get<std::string>();
        // Compares whole lists, so the order and repeats of decoded fields are checked too.
        EXPECT_EQ(engine::net::formDecode(input), pairsOf(c.at("output"))) << "input: " << input;
    }
}

TEST(FormDecoding, LookupVectorsFindTheirNames) {
    for (const auto& c : vectors().at("parse_lookup").at("cases")) {
        const std::string input = c.at("input").get<std::string>();
        const auto fields = engine::net::formDecode(input);
        // Returns the first field with the name, or null. The pointer refers into fields and is
        // valid for this iteration only.
        auto find = [&](const std::string& name) -> const FormField* {
            for (const auto& f : fields)
                if (f.first == name) return &f;
            return nullptr;
        };
        // A vector may leave out any of the three expectations; the empty defaults make the
        // matching loop below do nothing.
        const json get = c.value("get", json::object());
        const json has = c.value("has", json::array());
        const json hasNot = c.value("has_not", json::array());
        for (const auto& [name, value] : get.items()) {
            const FormField* f = find(name);
            // Must be an ASSERT, because the next line dereferences the pointer.
            ASSERT_NE(f, nullptr) << input << " get " << name;
            EXPECT_EQ(f->second, value.get<std::string>()) << input;
        }
        for (const auto& name : has) {
            EXPECT_NE(find(name), nullptr) << input << " has " << name;
        }
        for (const auto& name : hasNot) {
            EXPECT_EQ(find(name), nullptr) << input << " has not " << name;
        }
    }
}

TEST(FormDecoding, RoundTripVectors) {
    for (const auto& c : vectors().at("roundtrip").at("cases")) {
        std::string input = c.at("input").get<std::string>();
        // A leading "?" is stripped only by the URLSearchParams constructor, not by a body parser.
        if (!input.empty() && input[0] == '?') input.erase(0, 1);
        // The output need not equal the input: decoding and encoding again brings different
        // spellings of the same fields to one form.
        EXPECT_EQ(engine::net::formEncode(engine::net::formDecode(input)),
                  c.at("output").get<std::string>())
            << input;
    }
}

}  // namespace
