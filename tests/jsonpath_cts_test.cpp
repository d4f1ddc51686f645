#include "ff/core/jsonpath/jsonpath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

// Runs the public JSONPath Compliance Test Suite, whose path comes from
// ZENTIL_JSONPATH_CTS (the test setup passes it in).
namespace {

// Values are compared order-free for object members, as JSON compares them.
nlohmann::json unordered(const Json &value)
{
    return nlohmann::json::parse(value.dump());
}

bool resultMatches(const Json &actual, const Json &testCase)
{
    const nlohmann::json got = unordered(actual);
    if (testCase.contains("result"))
        return got == unordered(testCase["result"]);
    for (const Json &alternative : testCase["results"]) {
        if (got == unordered(alternative))
            return true;
    }
    return false;
}

// True when the case passes; parsing and selection must not throw either way.
bool runCase(const Json &testCase)
{
    const std::string selector = testCase["selector"].get<std::string>();
    const std::optional<jsonpath::Query> query = jsonpath::Query::parse(selector);
    if (testCase.value("invalid_selector", false))
        return !query.has_value();
    if (!query)
        return false;
    const Json &document = testCase["document"];
    Json actual = Json::array();
    for (const Json *node : query->select(document))
        actual.push_back(*node);
    return resultMatches(actual, testCase);
}

std::optional<Json> loadSuite()
{
    const char *path = std::getenv("ZENTIL_JSONPATH_CTS");
    if (!path || !std::filesystem::is_regular_file(path))
        return std::nullopt;
    std::ifstream in(path);
    return Json::parse(in);
}

} // namespace

TEST(jsonpathCompliance, AllCasesPass)
{
    const std::optional<Json> suite = loadSuite();
    if (!suite)
        GTEST_SKIP() << "JSONPath compliance suite absent (set ZENTIL_JSONPATH_CTS to cts.json)";

    const Json &cases = (*suite)["tests"];
    std::vector<std::string> failures;
    for (const Json &testCase : cases) {
        if (!runCase(testCase))
            failures.push_back(testCase["name"].get<std::string>());
    }
    const std::size_t passed = cases.size() - failures.size();
    std::cout << "JSONPath compliance: " << passed << " of " << cases.size() << " cases pass\n";
    ASSERT_FALSE(cases.empty());
    for (const std::string &name : failures)
        ADD_FAILURE() << "failing case: " << name;
}
