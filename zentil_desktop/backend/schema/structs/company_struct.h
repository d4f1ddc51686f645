/*
 * Describes a company: id, name and code, tax and service charge as whole numbers, two receipt
 * format texts and a set of payment flags. The fields are listed once, each with its type, C++
 * names and quoted name, and ZD_RECORD makes the class from that list.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define COMPANY_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, name, Name, "name") \
    F(qint64, tax, Tax, "tax") \
    F(qint64, serviceCharge, ServiceCharge, "service_charge") \
    F(QString, formatReceipt1, FormatReceipt1, "format_receipt1") \
    F(QString, formatReceipt2, FormatReceipt2, "format_receipt2") \
    F(bool, paymentCash, PaymentCash, "payment_cash") \
    F(bool, paymentTransfer, PaymentTransfer, "payment_transfer") \
    F(bool, paymentDebitCard, PaymentDebitCard, "payment_debit_card") \
    F(bool, paymentCreditCard, PaymentCreditCard, "payment_credit_card") \
    F(bool, paymentQris, PaymentQris, "payment_qris") \
    F(bool, paymentQrisOnline, PaymentQrisOnline, "payment_qris_online") \
    F(QString, code, Code, "code")
// clang-format on

class CompanyStruct final : public BaseStruct {
    ZD_RECORD(CompanyStruct, COMPANY_STRUCT_FIELDS)
};
