// The customers' parts without a screen: the search query, the order of the
// list and the body a new customer is saved with.
#include "till/customers.h"

#include <gtest/gtest.h>

namespace {

struct QueryCase {
    QString search;
    QString query;
};

TEST(CustomersQuery, LeavesOutDeletedCustomersAndFiltersByNameOnlyForANonEmptySearch)
{
    const QString live = QStringLiteral("filter[deleted][_eq]=false");
    const QList<QueryCase> cases = {
        // Directus refuses an empty _contains: no name filter lists everyone.
        { "", live },
        { "Budi", live + "&filter[name][_contains]=Budi" },
        { "a&b c", live + "&filter[name][_contains]=a%26b%20c" },
        { "x=[1]#", live + "&filter[name][_contains]=x%3D%5B1%5D%23" },
        // Spaces are a search of their own: nothing is trimmed.
        { " ", live + "&filter[name][_contains]=%20" },
    };
    for (const QueryCase &c : cases)
        EXPECT_EQ(customersQuery(c.search), c.query) << c.search.toStdString();
}

QStringList namesOf(const QList<CustomersStruct> &customers)
{
    QStringList names;
    for (const CustomersStruct &customer : customers)
        names << (customer.hasName() ? customer.name() : QStringLiteral("<none>"));
    return names;
}

TEST(CustomersOrder, ComparesUtf16CodeUnitsWithAnAbsentNameAsEmpty)
{
    QList<CustomersStruct> customers;
    for (const QString &name : { QStringLiteral("adi"), QStringLiteral("Budi"),
             QStringLiteral("Ágnes"), QStringLiteral("zed"), QStringLiteral("Adi"), QString() }) {
        CustomersStruct customer;
        if (!name.isNull())
            customer.setName(name);
        customers << customer;
    }
    EXPECT_EQ(namesOf(sortedByName(customers)),
        QStringList({ "<none>", "Adi", "Budi", "adi", "zed", "Ágnes" }));
}

TEST(NewCustomerBody, SendsTheTextsAsTypedInOrderWithJsonEscaping)
{
    const Json body = newCustomerBody(QStringLiteral(" Ani \"Si\" \\ Bos "), QString(),
        QStringLiteral("a@b.c "), QStringLiteral("7"));
    EXPECT_EQ(
        body.dump(), R"({"name":" Ani \"Si\" \\ Bos ","phone":"","email":"a@b.c ","company":"7"})");
}

TEST(NewCustomerBody, EmptyFieldsAndNoCompanyAreEmptyStrings)
{
    const Json body = newCustomerBody(QString(), QString(), QString(), QString());
    EXPECT_EQ(body.dump(), R"({"name":"","phone":"","email":"","company":""})");
}

} // namespace
