// JSONPath on arbitrary queries: alone, against a small fixed document, and
// paired with a document (the input split at its first NUL byte: query, then
// the document's JSON). Evaluations run under a work bound far below the
// till's, so any input that is still slow spends its time somewhere the
// bound does not count: libFuzzer's -timeout reports it. A selection holds
// only nodes of the document, and the same query selects the same again.

#include "ff/core/jsonpath/iregexp.h"
#include "ff/core/jsonpath/jsonpath.h"
#include "fuzz/fuzz_support.h"

#include <unordered_set>

namespace {

using fuzz::require;

constexpr std::size_t kVisitLimit = 100'000;

const Json &fixedDocument()
{
    static const Json document = Json::parse(R"({
        "store": {"book": [{"title": "A", "price": 8, "tags": ["x", "y"]},
                           {"title": "B", "price": 12.5, "isbn": "0-553-21311-3"}],
                  "bicycle": {"color": "red", "price": 19.95}},
        "list": [0, 1, [2, [3, [4]]], {"k": "v"}, "text", null, true, false, -1, 1e3],
        "texts": ["ab", "a\nb", "é😀", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!"],
        "receipt": {"rule": "--------------------------------", "footer": "Terima kasih!!!",
                    "barcode": "00000000000000000000000000000000", "note": "tanpa gula, es sedikit"}
    })");
    return document;
}

void collectNodes(const Json &node, std::unordered_set<const Json *> &nodes)
{
    nodes.insert(&node);
    if (node.is_structured()) {
        for (const Json &child : node)
            collectNodes(child, nodes);
    }
}

void checkSelection(const jsonpath::Query &query, const Json &document)
{
    jsonpath::Work work { .visitLimit = kVisitLimit };
    std::string error;
    const auto selected = query.select(document, work, &error);
    if (!selected) {
        // The two bounds an evaluation may end at, and no other failure.
        require(work.visited > kVisitLimit || error == jsonpath::iregexp::MatchTooComplex().what(),
            "an evaluation failed within its bounds");
        return;
    }
    require(work.visited <= kVisitLimit, "an evaluation succeeded past its work bound");
    std::unordered_set<const Json *> nodes;
    collectNodes(document, nodes);
    for (const Json *node : *selected)
        require(nodes.count(node) == 1, "a selected node is not a node of the document");
    jsonpath::Work again { .visitLimit = kVisitLimit };
    require(query.select(document, again) == selected, "the same query selected other nodes");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz::Split input = fuzz::splitAtNul(data, size);
    std::string error;
    const std::optional<jsonpath::Query> query = jsonpath::Query::parse(input.head, &error);
    if (!query) {
        require(!error.empty(), "a query refused without a reason");
        return 0;
    }
    if (!input.hasTail) {
        checkSelection(*query, fixedDocument());
        return 0;
    }
    if (const std::optional<Json> document = parseJson(input.tail))
        checkSelection(*query, *document);
    return 0;
}
