/*
 * Checks what was typed into the back office form and converts between its texts and the settings.
 * Each field's check returns a message to show, or nothing when the text is acceptable, and
 * problemsOf gathers them. The conversion back to settings checks nothing itself, so a form should
 * come through problemsOf without problems first. Both trim the texts, so surrounding spaces do no
 * harm.
 */
#include "till/backoffice_form.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace {

std::optional<QString> addressProblem(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return QStringLiteral("Alamat back office wajib diisi.");
    if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QStringLiteral("Alamat harus diawali http:// atau https://.");
    // Strict parsing refuses a space inside the address, which the tolerant default would quietly
    // encode.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return QStringLiteral("Alamat tidak sah: periksa penulisannya (tanpa spasi).");
    if (url.host().isEmpty())
        return QStringLiteral("Alamat tidak memuat nama server.");
    // A name and password in the address would be a secret kept in the file.
    if (!url.userInfo().isEmpty())
        return QStringLiteral("Alamat tidak boleh memuat nama pengguna atau sandi.");
    // Request paths are appended to the address, so after a "?" or "#" they would no longer be
    // part of the path.
    if (url.hasQuery() || url.hasFragment())
        return QStringLiteral("Alamat tidak boleh memuat \"?\" atau \"#\".");
    return std::nullopt;
}

bool isUuid(const QString &text)
{
    // Only hex digits in groups of 8-4-4-4-12 are checked, not the UUID's version.
    static const QRegularExpression uuid(QStringLiteral(
        "\\A[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\z"));
    return uuid.match(text).hasMatch();
}

std::optional<QString> flowIdProblem(const QString &text, const QString &which)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("ID flow %1 wajib diisi.").arg(which);
    if (!isUuid(text.trimmed()))
        return QStringLiteral("ID flow %1 harus berupa UUID, mis. "
                              "123e4567-e89b-12d3-a456-426614174000.")
            .arg(which);
    return std::nullopt;
}

std::optional<int> wholeSeconds(const QString &text)
{
    // Six digits at most: 999999 seconds still fits an int once turned into milliseconds, while
    // seven digits could overflow. Signs and decimals do not match.
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,6}\\z"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

std::optional<QString> timeLimitProblem(const QString &text)
{
    const std::optional<int> seconds = wholeSeconds(text);
    if (!seconds || *seconds < kMinTimeLimitSeconds || *seconds > kMaxTimeLimitSeconds)
        return QStringLiteral("Batas waktu harus bilangan bulat %1 sampai %2 detik.")
            .arg(kMinTimeLimitSeconds)
            .arg(kMaxTimeLimitSeconds);
    return std::nullopt;
}

std::optional<QString> receiptFolderProblem(const QString &text)
{
    // Empty is allowed; "~/struk" is refused, since "~" is not expanded here.
    const QString folder = text.trimmed();
    if (folder.isEmpty() || QDir::isAbsolutePath(folder))
        return std::nullopt;
    return QStringLiteral(
        "Folder struk harus ditulis lengkap dari akarnya, mis. /home/kasir/struk.");
}

} // namespace

BackOfficeFormProblems problemsOf(const BackOfficeForm &form)
{
    BackOfficeFormProblems problems;
    problems.address = addressProblem(form.address);
    problems.loginFlowId = flowIdProblem(form.loginFlowId, QStringLiteral("login"));
    problems.stockFlowId = flowIdProblem(form.stockFlowId, QStringLiteral("stok"));
    // Compared only when both ids are valid, or two empty fields would have "required" replaced by
    // "must differ". Case is ignored because hex digits mean the same in either.
    if (!problems.loginFlowId && !problems.stockFlowId
        && form.loginFlowId.trimmed().compare(form.stockFlowId.trimmed(), Qt::CaseInsensitive) == 0)
        problems.stockFlowId
            = QStringLiteral("ID flow stok tidak boleh sama dengan ID flow login.");
    problems.timeLimitSeconds = timeLimitProblem(form.timeLimitSeconds);
    problems.receiptFolder = receiptFolderProblem(form.receiptFolder);
    return problems;
}

BackOfficeForm formOf(const BackOfficeSettings &settings)
{
    // Rounds up, so 1500 ms shows as 2 and 500 ms as 1 instead of 0.
    const int seconds = (settings.requestTimeLimitMs + 999) / 1000;
    return { settings.baseUrl, settings.loginFlowId, settings.stockFlowId, QString::number(seconds),
        settings.receiptFolder };
}

// Lays the form over base, whose other fields survive. If base holds 1500 ms, the form shows 2:
// leaving it keeps 1500, typing 3 gives 3000. An unreadable limit becomes 30 seconds.
BackOfficeSettings settingsOf(const BackOfficeForm &form, BackOfficeSettings base)
{
    base.baseUrl = form.address.trimmed();
    // Paths are appended with their own leading slash, so all trailing ones go: "host/dir//"
    // becomes "host/dir".
    while (base.baseUrl.endsWith(QLatin1Char('/')))
        base.baseUrl.chop(1);
    base.loginFlowId = form.loginFlowId.trimmed();
    base.stockFlowId = form.stockFlowId.trimmed();
    // Seconds as shown keep the limit they came from, which may not be whole seconds.
    if (form.timeLimitSeconds.trimmed() != formOf(base).timeLimitSeconds)
        base.requestTimeLimitMs = wholeSeconds(form.timeLimitSeconds).value_or(30) * 1000;
    base.receiptFolder = form.receiptFolder.trimmed();
    return base;
}

bool backOfficeConfigured(const BackOfficeSettings &settings)
{
    // Tests only that the three are filled in, not that they are well formed.
    return !settings.baseUrl.isEmpty() && !settings.loginFlowId.isEmpty()
        && !settings.stockFlowId.isEmpty();
}
