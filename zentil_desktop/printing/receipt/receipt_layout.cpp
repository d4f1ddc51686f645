/*
 * Turns an order's JSON into the bytes of a receipt in two passes. readReceipt() first copies out
 * everything that prints, and only when that succeeds does ReceiptWriter make bytes, so a broken
 * order gives an error and no half receipt. The reader and the writer each remember a failure
 * instead of stopping, which lets the calls follow one another without a check after each;
 * buildReceipt() asks for the result of each pass before it goes on.
 */
#include "printing/receipt/receipt_layout.h"

#include "printing/escpos/escpos_generator.h"

#include <optional>

namespace {

constexpr PosStyles kHeading { PosAlign::Center, true };
constexpr PosStyles kRule { PosAlign::Left, false };
constexpr PosStyles kFooter { PosAlign::Center, false };
constexpr PosStyles kColumn { PosAlign::Left, false };
constexpr PosStyles kColumnBold { PosAlign::Left, true };

// Label and value widths, in twelfths.
constexpr int kDetailLabel = 5;
// A label and its value have to add up to 12: 5 + 7 here, 8 + 4 for amounts. Change both of a pair
// together, or the row is refused and the build fails.
constexpr int kDetailValue = 7;
constexpr int kAmountLabel = 8;
constexpr int kAmountValue = 4;
constexpr int kWholeLine = 12;

// The rules have fixed lengths in characters; they do not follow the paper's width.
const QString kEquals(28, QLatin1Char('='));
const QString kShortRule(28, QLatin1Char('-'));
const QString kFullRule(32, QLatin1Char('-'));

// One item as it prints: the product on its own line, the variant on the next if there is one,
// then priceLine with the subtotal beside it.
struct ReceiptItem {
    QString product;
    std::optional<QString> variant;
    QString priceLine; // "15000 x 2"
    QString subtotal;
};

// Everything the receipt prints, read and checked before any byte is made.
struct ReceiptData {
    QString companyName;
    QString outletPhone;
    QString orderNumber;
    QString orderType;
    QString orderTime;
    QString outletName;
    QString cashier;
    QString customer;
    QList<ReceiptItem> items;
    QString subtotal;
    QString discount;
    QString serviceCharge;
    QString tax;
    QString total;
    QString cashCollected;
    QString change;
    QString footer1;
    QString footer2;
};

// A missing member answers nullptr, but a JSON null answers a valid pointer to a null value;
// isAbsent() treats the two alike. The pointer leads into the order itself and is good only as
// long as the order is.
const Json *member(const Json &object, const char *name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

bool isAbsent(const Json *value)
{
    return !value || value->is_null();
}

// With "order_items[2].product" and "name" this gives "order_items[2].product.name"; with an empty
// where, just "name".
QString memberPath(const QString &where, const char *name)
{
    const QString own = QString::fromLatin1(name);
    return where.isEmpty() ? own : where + QLatin1Char('.') + own;
}

// Reads members of the order and keeps the first failure; after one, the
// reads go on answering empty values and the caller drops them.
class OrderReader {
public:
    // Nothing is converted: an order_number of 1042 fails, "1042" passes. An empty text passes
    // too, while null counts as a failure.
    QString text(const Json &object, const char *name, const QString &where = {})
    {
        const Json *value = member(object, name);
        if (!value || !value->is_string()) {
            fail(memberPath(where, name) + QStringLiteral(" is missing or not a text"));
            return {};
        }
        return toQString(value->get_ref<const std::string &>());
    }

    // A number or anything else printed as the JSON holds it; "null" when absent.
    static QString number(const Json &object, const char *name)
    {
        return jsonText(member(object, name));
    }

    const Json *object(const Json &parent, const char *name, const QString &where = {})
    {
        const Json *value = member(parent, name);
        if (isAbsent(value)) {
            fail(memberPath(where, name) + QStringLiteral(" is missing"));
            return nullptr;
        }
        return checkedObject(value, memberPath(where, name));
    }

    // Null or absent answers nullptr without a failure.
    const Json *optionalObject(const Json &parent, const char *name, const QString &where = {})
    {
        const Json *value = member(parent, name);
        // Only null and absent are let through; a variant that is a text or a list still fails the
        // read.
        return isAbsent(value) ? nullptr : checkedObject(value, memberPath(where, name));
    }

    // The value must not be nullptr, as it is used without a check; callers rule that out first.
    const Json *checkedObject(const Json *value, const QString &path)
    {
        if (value->is_object())
            return value;
        fail(path + QStringLiteral(" is not an object"));
        return nullptr;
    }

    void fail(const QString &error)
    {
        // An empty error_ means no failure, so an error given here needs some text to count.
        if (error_.isEmpty())
            error_ = error;
    }

    bool failed() const { return !error_.isEmpty(); }
    const QString &error() const { return error_; }

private:
    QString error_;
};

std::optional<ReceiptItem> readItem(OrderReader &reader, const Json &element, qsizetype index)
{
    const QString where = QStringLiteral("order_items[%1]").arg(index);
    const Json *item = reader.checkedObject(&element, where);
    const Json *product = item ? reader.object(*item, "product", where) : nullptr;
    if (!product)
        return std::nullopt;
    ReceiptItem read;
    read.product = reader.text(*product, "name", where + QStringLiteral(".product"));
    if (const Json *variant = reader.optionalObject(*item, "variant", where))
        read.variant = reader.text(*variant, "name", where + QStringLiteral(".variant"));
    read.priceLine = OrderReader::number(*item, "price") + QStringLiteral(" x ")
        + OrderReader::number(*item, "qty");
    read.subtotal = OrderReader::number(*item, "subtotal");
    // A bad name has only left an empty text so far; this is where it drops the whole item.
    if (reader.failed())
        return std::nullopt;
    return read;
}

QList<ReceiptItem> readItems(OrderReader &reader, const Json &order)
{
    const Json *items = member(order, "order_items");
    // Used without a null check, because buildReceipt() has already refused an order whose
    // order_items is missing or null. An empty list passes and gives a receipt without item lines.
    if (!items->is_array()) {
        reader.fail(QStringLiteral("order_items is not a list"));
        return {};
    }
    QList<ReceiptItem> read;
    // The test on the reader also keeps the loop from starting after an earlier failure, so the
    // items cost no work once the receipt is lost.
    for (qsizetype i = 0; i < qsizetype(items->size()) && !reader.failed(); ++i) {
        if (const std::optional<ReceiptItem> item = readItem(reader, (*items)[size_t(i)], i))
            read << *item;
    }
    return read;
}

// An order without a user prints "-" as its cashier, but a user without a first_name text fails
// the receipt.
QString readCashier(OrderReader &reader, const Json &order)
{
    const Json *user = member(order, "user");
    if (isAbsent(user))
        return QStringLiteral("-");
    const Json *checked = reader.checkedObject(user, QStringLiteral("user"));
    return checked ? reader.text(*checked, "first_name", QStringLiteral("user")) : QString();
}

QString readOrderType(const Json &order)
{
    // Absent gives an empty value here, unlike the amounts, which go through number() and print
    // what jsonText() makes of a missing member.
    const Json *type = member(order, "order_type");
    return isAbsent(type) ? QString() : jsonText(type);
}

// Reads in the order the receipt prints, so the failure named is the first
// the printer would have met. Company and order_items are known present.
std::optional<ReceiptData> readReceipt(const Json &order, QString *error)
{
    OrderReader reader;
    ReceiptData data;
    const Json *company = reader.object(order, "company");
    if (company)
        data.companyName = reader.text(*company, "name", QStringLiteral("company"));
    const Json *outlet = reader.object(order, "outlet");
    if (outlet)
        data.outletPhone = reader.text(*outlet, "phone", QStringLiteral("outlet"));
    data.orderNumber = reader.text(order, "order_number");
    data.orderType = readOrderType(order);
    data.orderTime = reader.text(order, "order_time");
    // Read here and not beside the phone to keep the order of failures: if order_time and the
    // outlet's name are both missing, order_time is the one reported.
    if (outlet)
        data.outletName = reader.text(*outlet, "name", QStringLiteral("outlet"));
    data.cashier = readCashier(reader, order);
    data.customer = reader.text(order, "customer_name");
    data.items = readItems(reader, order);
    // These reads cannot fail the receipt. The amounts print as the order gives them; nothing is
    // added up or compared here.
    data.subtotal = OrderReader::number(order, "subtotal");
    data.discount = OrderReader::number(order, "discount_amount");
    data.serviceCharge = OrderReader::number(order, "service_charge");
    data.tax = OrderReader::number(order, "tax");
    data.total = OrderReader::number(order, "total");
    data.cashCollected = OrderReader::number(order, "cash_collected");
    data.change = OrderReader::number(order, "change");
    // A null company has already recorded a failure, so skipping the footers loses no error.
    if (company) {
        data.footer1 = reader.text(*company, "format_receipt1", QStringLiteral("company"));
        data.footer2 = reader.text(*company, "format_receipt2", QStringLiteral("company"));
    }
    if (reader.failed()) {
        *error = reader.error();
        return std::nullopt;
    }
    return data;
}

// Collects the receipt's bytes in call order, which is the order on the paper. Nothing is taken
// back, so reset() comes first and cut() last.
class ReceiptWriter {
public:
    void reset() { bytes_ += generator_.reset(); }
    void text(const QString &text, const PosStyles &styles)
    {
        bytes_ += generator_.text(text, styles);
    }
    void cut() { bytes_ += generator_.cut(); }

    void row(const QList<PosColumn> &columns)
    {
        // A refused row adds no bytes and leaves rowsFit_ false for good, whatever rows follow.
        const std::optional<QByteArray> bytes = generator_.row(columns);
        if (bytes)
            bytes_ += *bytes;
        else
            rowsFit_ = false;
    }

    void detail(const QString &label, const QString &value)
    {
        row({ { label, kDetailLabel, kColumn }, { value, kDetailValue, kColumn } });
    }

    void amount(const QString &label, const QString &value, const PosStyles &valueStyle = kColumn)
    {
        row({ { label, kAmountLabel, kColumn }, { value, kAmountValue, valueStyle } });
    }

    void wholeLine(const QString &text) { row({ { text, kWholeLine, kColumn } }); }

    bool rowsFit() const { return rowsFit_; }
    const QByteArray &bytes() const { return bytes_; }

private:
    EscPosGenerator generator_;
    QByteArray bytes_;
    bool rowsFit_ = true;
};

void writeHeader(ReceiptWriter &out, const ReceiptData &data)
{
    out.text(data.companyName, kHeading);
    out.text(data.outletPhone, kHeading);
    out.text(kEquals, kHeading);
    out.text(data.orderNumber, kHeading);
    out.text(QString(), kHeading);
    out.detail(QStringLiteral("Tipe order"), data.orderType);
    out.detail(QStringLiteral("Tanggal"), data.orderTime);
    out.detail(QStringLiteral("Outlet"), data.outletName);
    out.detail(QStringLiteral("Kasir"), data.cashier);
    out.detail(QStringLiteral("Pelanggan"), data.customer);
    out.text(kShortRule, kRule);
    out.text(QString(), kHeading);
}

// Price 15000, qty 2 and subtotal 30000 give "15000 x 2" in the wide column and "30000" in the
// narrow one. The variant line depends on the variant being there, not on its name having any
// text.
void writeItems(ReceiptWriter &out, const QList<ReceiptItem> &items)
{
    for (const ReceiptItem &item : items) {
        out.wholeLine(item.product);
        if (item.variant)
            out.wholeLine(*item.variant);
        out.amount(item.priceLine, item.subtotal);
    }
}

void writeTotals(ReceiptWriter &out, const ReceiptData &data)
{
    out.text(kShortRule, kRule);
    out.amount(QStringLiteral("Subtotal"), data.subtotal);
    out.amount(QStringLiteral("Discount"), data.discount);
    out.amount(QStringLiteral("Service charge"), data.serviceCharge);
    out.amount(QStringLiteral("Pajak"), data.tax);
    out.text(kShortRule, kRule);
    // Only the amount is bold; amount() keeps the label in the plain style.
    out.amount(QStringLiteral("Grand Total"), data.total, kColumnBold);
    out.text(kShortRule, kRule);
    out.amount(QStringLiteral("Pembayaran Cash "), data.cashCollected);
    out.amount(QStringLiteral("Uang kembalian "), data.change);
    out.text(kFullRule, kRule);
    out.text(data.footer1, kFooter);
    out.text(data.footer2, kFooter);
}

ReceiptBuild failed(ReceiptBuild::Outcome outcome, const QString &error)
{
    return { outcome, {}, error };
}

} // namespace

QStringList missingRequiredMembers(const Json &order)
{
    QStringList missing;
    for (const char *name : { "company", "order_items" }) {
        // Only presence is checked. A company given as a text passes here and fails later in
        // readReceipt(), so it ends as BuildFailed with "company is not an object", not as
        // Unusable.
        if (isAbsent(member(order, name)))
            missing << QString::fromLatin1(name);
    }
    return missing;
}

ReceiptBuild buildReceipt(const Json *order)
{
    using Outcome = ReceiptBuild::Outcome;
    if (!order || !order->is_object())
        return failed(Outcome::Unusable, QStringLiteral("Order data is null or not a map"));
    if (!missingRequiredMembers(*order).isEmpty())
        return failed(Outcome::Unusable, QStringLiteral("Order data is missing required fields"));

    QString error;
    const std::optional<ReceiptData> data = readReceipt(*order, &error);
    if (!data)
        return failed(Outcome::BuildFailed, error);

    ReceiptWriter out;
    out.reset();
    writeHeader(out, *data);
    writeItems(out, data->items);
    writeTotals(out, *data);
    out.cut();
    // The widths are constants of this code, so this catches a wrong change to them and not bad
    // order data. The bytes made so far are dropped.
    if (!out.rowsFit())
        return failed(
            Outcome::BuildFailed, QStringLiteral("a row's column widths do not add up to 12"));
    return { Outcome::Ready, out.bytes(), {} };
}

// Uses the generator directly and prints no rows, so there is no width failure to report and the
// bytes can be returned as they are.
QByteArray testPageBytes()
{
    const EscPosGenerator generator;
    return generator.reset() + generator.text(QStringLiteral("Test Printer is OK"), kHeading)
        + generator.text(QStringLiteral("Zentil"), kFooter) + generator.cut();
}
