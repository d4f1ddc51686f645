/*
 * Turns the result of opening the till's store into the alert shown to the cashier, or into
 * nothing when there was no trouble. Each alert names the folder concerned, passed through
 * wrappable so that a long path fits the dialog.
 */
#include "till/store_trouble.h"

namespace {

// A path is one long word; a zero-width space after each slash lets it wrap.
QString wrappable(QString path)
{
    // Works on its own copy, so the path in the opening result stays usable as a real path; the
    // returned text is for display only.
    return path.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
}

} // namespace

std::optional<StoreTroubleAlert> storeTroubleAlert(const StoreOpening &opening)
{
    switch (opening.trouble) {
    case StoreOpening::Trouble::None:
        return std::nullopt;
    case StoreOpening::Trouble::KeptAside:
        return StoreTroubleAlert { QStringLiteral("Data perangkat rusak"),
            QStringLiteral("Data yang tersimpan di perangkat ini rusak dan tidak bisa dibaca, "
                           "jadi aplikasi mulai dengan data baru: silakan login dan pilih "
                           "outlet lagi.\n\nData lama tidak dihapus, disimpan di:\n%1\n\nBila "
                           "ada transaksi yang belum terkirim, serahkan folder itu ke admin.")
                .arg(wrappable(opening.place)) };
    case StoreOpening::Trouble::FolderUnusable:
        return StoreTroubleAlert { QStringLiteral("Data tidak bisa disimpan"),
            QStringLiteral("Folder data aplikasi tidak bisa ditulis:\n%1\n\nLogin, keranjang, "
                           "dan transaksi yang belum terkirim tidak akan tersimpan di perangkat "
                           "ini. Perbaiki izin folder itu, lalu buka ulang aplikasi.")
                .arg(wrappable(opening.place)) };
    }
    // Reached only by a value outside the cases above, which then shows no alert.
    return std::nullopt;
}
