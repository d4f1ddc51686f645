/*
 * Checks the JSONPath engine from three sides: bad query text is refused without an exception,
 * good queries select the expected nodes in the expected order, and evaluation stops once it
 * passes its work budget. Larger groups of cases are tables: a struct holds a label, a query and
 * its expectation, a function builds the rows, and a test loops over them, printing the label on
 * failure. Selection yields pointers into the document it was given, so that document must outlive
 * them. The budget tests pass a `jsonpath::Work`, where the caller sets `visitLimit` and
 * evaluation counts `visited`.
 */
#include "ff/core/jsonpath/jsonpath.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// Edge cases beyond the compliance suite: hostile input, member order,
// large replies and I-Regexp details.
namespace {

using jsonpath::Query;

const Json &sampleDocument()
{
    // Parsed once, on the first call. Later calls return the same object, so node pointers from
    // separate selections can be compared by address.
    static const Json document = Json::parse(R"({
        "store": {"book": [{"title": "A", "price": 8}, {"title": "B", "price": 12.5}],
                  "bicycle": {"color": "red", "price": 19.95}},
        "list": [0, 1, [2, [3, [4]]], {"k": "v"}, "text", null, true]
    })");
    return document;
}

// Parses and, when the text parses, selects from the sample; neither may throw.
void parseAndSelect(const std::string &text)
{
    std::optional<Query> query;
    // A fatal assertion returns from this helper only; the caller's loop goes on with its next
    // text.
    ASSERT_NO_THROW(query = Query::parse(text)) << text;
    if (query) {
        ASSERT_NO_THROW(query->select(sampleDocument())) << text;
    }
}

// Copies the selected nodes, so the result stays usable after `root` is gone and callers may pass
// a temporary document.
std::vector<Json> values(const Query &query, const Json &root)
{
    std::vector<Json> out;
    for (const Json *node : query.select(root))
        out.push_back(*node);
    return out;
}

std::vector<Json> select(const std::string &text, const Json &root)
{
    const std::optional<Query> query = Query::parse(text);
    // ASSERT_TRUE needs a function returning void, hence EXPECT_TRUE. The recorded failure also
    // keeps a test that expects an empty selection from passing when its query did not parse.
    EXPECT_TRUE(query.has_value()) << text;
    return query ? values(*query, root) : std::vector<Json> {};
}

struct MalformedCase {
    const char *label;
    // A std::string rather than a literal pointer, because some rows are generated and one holds a
    // NUL byte.
    std::string text;
};

std::vector<MalformedCase> malformedCases()
{
    // The nested rows go thousands of levels deep: a parser recursing without a limit would
    // exhaust the stack, which no exception check can catch. The NUL row passes its length of 4,
    // since the constructor without a length would stop at the NUL and leave only "$[".
    return {
        { "empty", "" },
        { "root twice", "$$" },
        { "open bracket", "$[" },
        { "unterminated single quotes", "$['abc" },
        { "unterminated double quotes", "$[\"abc" },
        { "unterminated escape", "$['\\" },
        { "cut unicode escape", "$['\\u12" },
        { "lone high surrogate at end", "$['\\uD800" },
        { "nested brackets", "$" + std::string(20000, '[') },
        { "nested brackets closed", "$" + std::string(5000, '[') + std::string(5000, ']') },
        { "nested parentheses",
            "$[?" + std::string(20000, '(') + "@" + std::string(20000, ')') + "]" },
        { "nested filters",
            [] {
                // Builds "$[?@[?@[?@..." with 5000 filters, none of them closed.
                std::string text = "$";
                for (int i = 0; i < 5000; ++i)
                    text += "[?@";
                return text;
            }() },
        { "nested calls",
            [] {
                std::string text = "$[?";
                for (int i = 0; i < 5000; ++i)
                    text += "length(";
                return text + "@";
            }() },
        { "index past the safe range", "$[9007199254740992]" },
        { "negative index past the safe range", "$[-9007199254740992]" },
        { "index of many digits", "$[" + std::string(400, '9') + "]" },
        { "slice step of many digits", "$[0:1:" + std::string(400, '9') + "]" },
        { "invalid utf-8", "$['\xff']" },
        { "truncated utf-8", "$.\xe2\x82" },
        { "nul byte", std::string("$[\0]", 4) },
        { "filter without expression", "$[?]" },
        { "unknown function", "$[?nope(@)]" },
        { "dangling operator", "$[?@.a ==]" },
        { "negated comparison", "$[?!@.a == 1]" },
        { "trailing blank", "$.a " },
    };
}

} // namespace

TEST(jsonpath, MalformedQueriesFailWithoutThrowing)
{
    for (const MalformedCase &testCase : malformedCases()) {
        // Declared inside the loop so that a message left by an earlier row cannot satisfy the
        // check for this one.
        std::string error;
        std::optional<Query> query;
        ASSERT_NO_THROW(query = Query::parse(testCase.text, &error)) << testCase.label;
        EXPECT_FALSE(query.has_value()) << testCase.label;
        EXPECT_FALSE(error.empty()) << testCase.label;
    }
}

TEST(jsonpath, RandomGarbageNeverThrows)
{
    static constexpr std::string_view pieces[] = { "$", "@", ".", "..", "[", "]", "(", ")", "?",
        "*", ":", ",", "'", "\"", "\\", "\\u", "D800", "-", "0", "1", "9007199254740993", "a",
        "==", "!=", "<", ">=", "!", "&&", "||", " ", "\t", "length(", "count(", "match(", "search(",
        "value(", "true", "null", "1.5e3", "'[a-", "\xc3\xa9", "\xff" };
    std::mt19937 random(20240611); // fixed seed: a failure must reproduce
    // Both ends of this distribution are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 24);
    for (int round = 0; round < 20000; ++round) {
        // Even rounds start with "$", so at least half of the texts get past the root identifier.
        std::string text = round % 2 == 0 ? "$" : "";
        for (int i = length(random); i > 0; --i)
            text += pieces[pick(random)];
        parseAndSelect(text);
    }
}

TEST(jsonpath, LargestSafeIndexParses)
{
    // 2^53 - 1 is the last index accepted; malformedCases() has the next number, which must be
    // refused.
    EXPECT_TRUE(Query::parse("$[9007199254740991]").has_value());
    EXPECT_TRUE(Query::parse("$[-9007199254740991:9007199254740991:-9007199254740991]"));
    // Extreme bounds clamp to the array; the step then stops after the first element.
    EXPECT_EQ(
        select("$[-9007199254740991:9007199254740991:9007199254740991]", Json::parse("[1, 2]")),
        std::vector<Json> { 1 });
    // A negative step walks downwards: the start clamps to index 1, whose value is 2, and the next
    // step leaves the array.
    EXPECT_EQ(
        select("$[9007199254740991:-9007199254740991:-9007199254740991]", Json::parse("[1, 2]")),
        std::vector<Json> { 2 });
}

TEST(jsonpath, SelectsObjectMembersInTheirOrder)
{
    const Json document = Json::parse(R"({"z": 1, "a": {"y": 2, "b": 3}, "m": 4})");
    // The keys are deliberately not alphabetical: a sorting object type would give a, m, z here.
    EXPECT_EQ(select("$.*", document), (std::vector<Json> { 1, document["a"], 4 }));
    // The root's children come first, then those of "a", so 2 and 3 follow 4.
    EXPECT_EQ(select("$..*", document), (std::vector<Json> { 1, document["a"], 4, 2, 3 }));
    // Here the order of the names in the query decides, not that of the members.
    EXPECT_EQ(select("$['m','z']", document), (std::vector<Json> { 4, 1 }));
    EXPECT_EQ(select("$[?@ != 1]", document), (std::vector<Json> { document["a"], 4 }));
}

TEST(jsonpath, WholeArrayOfALargeReplyPointsIntoTheDocument)
{
    Json reply = { { "data", Json::array() } };
    for (int i = 0; i < 50000; ++i)
        reply["data"].push_back({ { "id", i } });
    const std::optional<Query> query = Query::parse("$.data[:]");
    ASSERT_TRUE(query);
    const std::vector<const Json *> nodes = query->select(reply);
    ASSERT_EQ(nodes.size(), 50000u);
    // Comparing addresses shows that the nodes are the reply's own elements and not copies.
    EXPECT_EQ(nodes.front(), &reply["data"][0]);
    EXPECT_EQ(nodes.back(), &reply["data"][49999]);
}

TEST(jsonpath, ComparesNumbersByValueAndObjectsDeeply)
{
    const Json document = Json::parse(R"({"x": {"a": 1, "b": [1.0, 2]},
        "items": [{"v": {"b": [1, 2.0], "a": 1.0}}, {"v": {"a": 1}}, {"v": 1.0}]})");
    // The first item equals `x` although its members are in another order and 1 and 1.0 are
    // swapped; the second lacks "b" and the third is a plain number.
    EXPECT_EQ(select("$.items[?@.v == $.x].v", document),
        (std::vector<Json> { document["items"][0]["v"] }));
    EXPECT_EQ(select("$.items[?@.v == 1].v", document), (std::vector<Json> { 1.0 }));
    // Both sides select nothing, and two empty results compare equal, so all three items are kept.
    EXPECT_EQ(select("$.items[?@.w == $.nothing]", document).size(), 3u);
}

TEST(jsonpath, RegexFunctionsFollowIRegexp)
{
    const Json document = Json::parse(R"(["ab", "a\nb", "xab", "a$b", "é", "aaa"])");
    // `match` must cover the whole string, and the dot does not match the newline in "a\nb".
    EXPECT_EQ(select("$[?match(@, 'a.b')]", document), (std::vector<Json> { "a$b" }));
    EXPECT_EQ(select("$[?search(@, '^ab')]", document), (std::vector<Json> { "ab" }));
    // The backslash is escaped twice, once for C++ and once for the JSONPath string, so the
    // pattern that arrives is a\$b.
    EXPECT_EQ(select("$[?match(@, 'a\\\\$b')]", document),
        std::vector<Json> {}); // \$ is no I-Regexp escape
    EXPECT_EQ(select("$[?match(@, '[a-b]+')]", document), (std::vector<Json> { "ab", "aaa" }));
    EXPECT_EQ(select("$[?match(@, '\\\\p{Ll}')]", document), (std::vector<Json> { "é" }));
    EXPECT_EQ(select("$[?match(@, 'a{2,}')]", document), (std::vector<Json> { "aaa" }));
    EXPECT_EQ(select("$[?search(@, '\\\\d')]", document), std::vector<Json> {}); // not I-Regexp
    // A pattern that is not valid selects nothing; the query itself still parses.
    EXPECT_EQ(select("$[?search(@, '(a')]", document), std::vector<Json> {});
    EXPECT_EQ(select("$[?search(@, 'a*?')]", document), std::vector<Json> {});
}

TEST(jsonpath, LengthCountsCodePoints)
{
    const Json document = Json::parse(R"(["é😀", [1, 2], {"a": 1}, 5])");
    // "é😀" is 6 bytes of UTF-8 but 2 code points. The number 5 has no length, so its comparison is
    // false.
    EXPECT_EQ(select("$[?length(@) == 2]", document), (std::vector<Json> { "é😀", document[1] }));
    EXPECT_EQ(select("$[?count(@.*) == 1]", document), (std::vector<Json> { document[2] }));
}

namespace {

// Counts the node itself and everything below it: 26 for the sample document. The work bounds are
// multiples of this.
std::size_t countNodes(const Json &node)
{
    std::size_t count = 1;
    // Iterating over a scalar such as a number yields that scalar itself, so without this check
    // the recursion would not end.
    if (node.is_structured()) {
        for (const Json &child : node)
            count += countNodes(child);
    }
    return count;
}

// An absolute query inside a filter gives the same nodes wherever it is
// evaluated, so its filter selects what `equivalent` selects.
struct AbsoluteSubQueryCase {
    const char *label;
    const char *text;
    const char *equivalent;
    std::size_t visitsPerDocumentNode; // bound on the work, relative to the document
};

std::vector<AbsoluteSubQueryCase> absoluteSubQueryCases()
{
    // Each filter here is either true for every candidate or for none. Both book prices, 8 and
    // 12.5, are below 19.95, for example, so both titles are selected.
    return {
        { "nested descendant filters", "$..[?$..[?$..[?$.*]]]", "$..*", 8 },
        // Each call is handed the whole shared result, so the bound grows with it.
        { "nodes argument of a call", "$..[?count($..*) > 3]", "$..*", 30 },
        { "singular value", "$.store.book[?@.price < $.store.bicycle.price].title",
            "$.store.book[*].title", 1 },
        { "never true", "$..[?$..[?$.nothing]]", "$.nothing", 8 },
    };
}

struct WorkBoundCase {
    const char *label;
    const char *text;
    std::size_t visitLimit;
    bool cutOff;
};

std::vector<WorkBoundCase> workBoundCases()
{
    // `$..*` selects 25 nodes of the sample, well within 1000 and well past 10. In the last row
    // `@` changes with the candidate, so the inner results cannot be shared as those of `$` can.
    return {
        { "descendants within the bound", "$..*", 1000, false },
        { "descendants past the bound", "$..*", 10, true },
        { "nested filters within the bound", "$..[?$..[?$..[?$.*]]]", 1000, false },
        { "nested filters past the bound", "$..[?$..[?$..[?$.*]]]", 100, true },
        { "relative nested filters past the bound", "$..[?@..[?@..[?@.*]]]", 100, true },
    };
}

struct RegexBoundCase {
    const char *label;
    const char *text;
    std::string document;
    std::size_t visitLimit;
};

// `element` must be finished JSON text, quotes included: listOf(3, "1") gives [1,1,1], and a count
// of 0 gives [].
std::string listOf(std::size_t count, const std::string &element)
{
    std::string list = "[";
    for (std::size_t i = 0; i < count; ++i)
        list += (i > 0 ? "," : "") + element;
    return list + "]";
}

std::vector<RegexBoundCase> regexBoundCases()
{
    // The final "!" makes a whole match fail only after the run of 30 letters. With (a|a)* each
    // letter can be matched in two ways, so plain backtracking would try about 2^30 paths.
    const std::string backtracking = "\"" + std::string(30, 'a') + "!\"";
    return {
        { "nested alternatives backtrack", "$[?match(@, '(a|a)*')]", listOf(3, backtracking),
            jsonpath::defaultVisitLimit },
        { "nested repetition backtracks", "$[?match(@, '(a*)*')]", listOf(3, backtracking),
            jsonpath::defaultVisitLimit },
        { "each match counts as work", "$[?search(@, 'a')]", listOf(50, "\"a\""), 1000 },
    };
}

} // namespace

TEST(jsonpath, AbsoluteSubQueriesRunOncePerEvaluation)
{
    const std::size_t documentNodes = countNodes(sampleDocument());
    for (const AbsoluteSubQueryCase &testCase : absoluteSubQueryCases()) {
        const std::optional<Query> query = Query::parse(testCase.text);
        ASSERT_TRUE(query) << testCase.label;
        jsonpath::Work work;
        const auto nodes = query->select(sampleDocument(), work);
        ASSERT_TRUE(nodes) << testCase.label;
        // Compares vectors of pointers, so the same nodes must come in the same order; equal
        // values elsewhere in the document would not do.
        EXPECT_EQ(*nodes, Query::parse(testCase.equivalent)->select(sampleDocument()))
            << testCase.label;
        // With 26 nodes a factor of 8 allows 208 visits. Running an inner query again for each of
        // the 25 candidates would already take more than 600.
        EXPECT_LE(work.visited, testCase.visitsPerDocumentNode * documentNodes) << testCase.label;
    }
}

TEST(jsonpath, EvaluationEndsWithAnErrorPastItsWorkBound)
{
    for (const WorkBoundCase &testCase : workBoundCases()) {
        const std::optional<Query> query = Query::parse(testCase.text);
        ASSERT_TRUE(query) << testCase.label;
        jsonpath::Work work;
        work.visitLimit = testCase.visitLimit;
        std::string error;
        const auto nodes = query->select(sampleDocument(), work, &error);
        EXPECT_EQ(nodes.has_value(), !testCase.cutOff) << testCase.label;
        EXPECT_EQ(error.empty(), !testCase.cutOff) << testCase.label;
        if (testCase.cutOff) {
            // The visit that crosses the limit is counted too: a limit of 10 ends at 11.
            EXPECT_EQ(work.visited, testCase.visitLimit + 1) << testCase.label; // stops at once
        } else {
            EXPECT_LE(work.visited, testCase.visitLimit) << testCase.label;
        }
    }
}

TEST(jsonpath, RegularExpressionsEndWithAnErrorPastTheirBounds)
{
    for (const RegexBoundCase &testCase : regexBoundCases()) {
        const std::optional<Query> query = Query::parse(testCase.text);
        ASSERT_TRUE(query) << testCase.label;
        jsonpath::Work work;
        work.visitLimit = testCase.visitLimit;
        std::string error;
        // The parsed document is a temporary that ends with this statement, so the pointers in
        // `nodes` must not be followed later; only the presence of a value is read.
        const auto nodes = query->select(Json::parse(testCase.document), work, &error);
        EXPECT_FALSE(nodes.has_value()) << testCase.label;
        EXPECT_FALSE(error.empty()) << testCase.label;
    }
}
