// The player's error text as the plug-in cleans it for the screen and as the
// app cleans it again for the console, on arbitrary bytes. Both once went
// through regular expressions (the plug-in's took seconds on an unclosed quote
// and thirty thousand slashes); on short texts they must still give what those
// expressions gave, and on long ones finish in one pass.
#include "FuzzSupport.h"
#include "orlo/PlaybackErrorText.h"
#include "orlo/media/ErrorText.h"

#include <QRegularExpression>

namespace {

// The expressions as they were, the reference for short texts.
std::string pluginReference(const std::string &text)
{
    static const QRegularExpression address(
        QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://\S*|"[^"]*[/\\][^"]*"|'[^']*[/\\][^']*'|(?<!\S)/\S+)"));
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    static const QRegularExpression spaceBeforePunctuation(QStringLiteral(R"(\s+([.,:;!?]))"));
    QString cleaned = QString::fromStdString(text);
    cleaned.replace(address, QString());
    cleaned.replace(spaces, QStringLiteral(" "));
    cleaned.replace(spaceBeforePunctuation, QStringLiteral("\\1"));
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? std::string("Unknown error") : cleaned.toStdString();
}

QString appReference(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://\\S+"));
    QString cleaned = text;
    cleaned.replace(address, QStringLiteral("<address>"));
    return cleaned;
}

// Short enough for the expressions to be quick whatever the text.
constexpr size_t referenceLimit = 512;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string raw(reinterpret_cast<const char *>(data), size);
    const std::string shown = orlo::media::withoutAddresses(raw);
    // One line, its white space single spaces inside.
    FUZZ_CHECK(!shown.empty() && shown.front() != ' ' && shown.back() != ' ');
    FUZZ_CHECK(
        shown.find("  ") == std::string::npos && shown.find_first_of("\t\n\v\f\r") == std::string::npos);

    // The app receives the plug-in's text; any text, to be thorough.
    const QString text = QString::fromStdString(raw);
    const QString logged = corvane::PlaybackErrorText::withoutAddresses(text);
    if (size <= referenceLimit) {
        FUZZ_CHECK(shown == pluginReference(raw));
        // Expressions read text as UTF-16 and need it well formed.
        if (QStringView(text).isValidUtf16())
            FUZZ_CHECK(logged == appReference(text));
    }
    return 0;
}
