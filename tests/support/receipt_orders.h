/*
 * Builds one fixed order as JSON and the receipt lines expected for it, so a test can print the
 * first and compare with the second. order() takes its two item lines from the functions above it.
 * orderPaper() is written out by hand and computes nothing, so a change to a name, price or total
 * must be made in both places.
 */
#pragma once

// Orders shaped like the back office's answer to the order detail call with
// fields=*.*.*: user, company, outlet and item lines expanded.

#include "ff/core/json.h"

#include <QStringList>

namespace receipt_orders {

// A line without a variant, priced from its product: 15000 x 2 = 30000, and cost 9000 x 2 = 18000.
inline Json kopiSusu()
{
    return Json::parse(R"({
        "id": 90, "order": 41, "item": 17, "cost": 9000, "price": 15000, "qty": 2, "subtotal": 30000,
        "note": "", "discount_amount": 0, "total_cost": 18000,
        "product": { "id": 7, "name": "Kopi Susu Gula Aren", "price": 15000, "cost": 9000,
                     "order_type_1_price": 16000, "company": 1 },
        "variant": null
    })");
}

// A line with a variant whose price and cost differ from the product's: 13000 against 12000, and
// 7000 against 6000. Code that reads the product's price by mistake therefore gives a visibly
// different amount.
inline Json croissantHangat()
{
    return Json::parse(R"({
        "id": 91, "order": 41, "item": 18, "cost": 7000, "price": 13000, "qty": 1, "subtotal": 13000,
        "note": "", "discount_amount": 0, "total_cost": 7000,
        "product": { "id": 8, "name": "Croissant", "price": 12000, "cost": 6000, "company": 1 },
        "variant": { "id": 2, "name": "Hangat", "price": 13000, "cost": 7000, "product": 8 }
    })");
}

inline Json order()
{
    // The amounts agree with each other. The lines add up to 30000 + 13000 = 43000, which is also
    // 45000 less the discount of 2000, so the subtotal already has the discount taken off. Tax is
    // 11% of 43000 = 4730, the total 43000 + 4730 = 47730, and the change 50000 - 47730 = 2270.
    Json order = Json::parse(R"({
        "id": 41, "status": "published", "date_created": "2024-05-01T07:05:12.000Z",
        "order_number": "ORD-20240501-0007", "customer_name": "Budi Santoso",
        "customer_phone": "081234567890", "customer_type": "member", "discount": 1,
        "payment_channel": "QRIS", "service_charge": 0, "subtotal": 43000, "tax": 4730,
        "total": 47730, "cash_collected": 50000, "note": "", "payment_status": "paid",
        "payment_note": null, "change": 2270, "order_type": "Dine in",
        "order_time": "01 Mei 2024 14:05", "original_subtotal": 45000, "discount_amount": 2000,
        "user": { "id": "6f1c0b62-55d4-4c57-9d47-0d2b1f3a9e10", "first_name": "Sari",
                  "last_name": "Wulandari", "email": "sari@example.com", "outlet": 3, "company": 1 },
        "company": { "id": 1, "name": "Kopi Senja", "code": "DEMO", "tax": 11, "service_charge": 0,
                     "format_receipt1": "Terima kasih", "format_receipt2": "IG @kopisenja" },
        "outlet": { "id": 3, "name": "Kemang", "phone": "021-555-0199",
                    "address": "Jl. Kemang Raya 5", "company": 1 }
    })");
    // The paper lists the items in this order.
    order["order_items"] = Json::array({ kopiSusu(), croissantHangat() });
    return order;
}

// The paper for order(), line by line.
inline QStringList orderPaper()
{
    // Laid out for 32 columns. Centred lines get half the free space on the left, rounded down:
    // the 17 characters of the order number leave 15, so 7 spaces. Values start after 13 columns
    // in the order's details and after 21 in the amounts.
    return {
        "           Kopi Senja",
        "          021-555-0199",
        "  ============================",
        "       ORD-20240501-0007",
        "",
        "Tipe order   Dine in",
        "Tanggal      01 Mei 2024 14:05",
        "Outlet       Kemang",
        "Kasir        Sari",
        "Pelanggan    Budi Santoso",
        "----------------------------",
        "",
        "Kopi Susu Gula Aren",
        "15000 x 2            30000",
        "Croissant",
        "Hangat",
        "13000 x 1            13000",
        "----------------------------",
        "Subtotal             43000",
        "Discount             2000",
        "Service charge       0",
        "Pajak                4730",
        "----------------------------",
        "Grand Total          47730",
        "----------------------------",
        "Pembayaran Cash      50000",
        "Uang kembalian       2270",
        "--------------------------------",
        "          Terima kasih",
        "         IG @kopisenja",
        "",
        "",
        "",
        "",
        "",
        "- - - - - - potong - - - - - - -",
    };
}

} // namespace receipt_orders
