/*
 * Sends the test page through printReadyBytes, as receipts are, so failures are reported alike.
 */
#include "custom_code/actions/test_print.h"

#include "custom_code/actions/print_bytes.h"
#include "printing/receipt/receipt_layout.h"

QCoro::Task<PrintReport> testPrint(QString printerName)
{
    auto printing = printReadyBytes(printerName, testPageBytes());
    co_return co_await std::move(printing);
}
