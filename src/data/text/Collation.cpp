/*
 * Provides one ICU Japanese order both to SQLite, as the collation "ja", and to sorting on screen.
 * registerJapaneseCollation gives each connection its own collator, which SQLite then owns and
 * frees through destroyCollator. compareJapanese keeps a single collator for the whole program and
 * falls back to QString::compare. Both map ICU's three-way result to -1, 0 or 1.
 */
#include "Collation.h"

#include <sqlite3.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>

namespace kepo {

namespace {

int compareJa(void *arg, int len1, const void *s1, int len2, const void *s2) {
    auto *collator = static_cast<icu::Collator *>(arg);
    UErrorCode status = U_ZERO_ERROR;
    // SQLite hands the texts as UTF-8 (the encoding the collation is registered for).
    UCollationResult r =
        collator->compareUTF8(icu::StringPiece(static_cast<const char *>(s1), len1),
                              icu::StringPiece(static_cast<const char *>(s2), len2), status);
    // A comparison that fails reports the two texts as equal.
    if (U_FAILURE(status))
        return 0;
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

void destroyCollator(void *arg) {
    delete static_cast<icu::Collator *>(arg);
}

icu::Collator *newJapaneseCollator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale::getJapanese(), status));
    // The unique_ptr frees a collator that ICU returned together with a failure status; only on
    // success is the collator handed out.
    return U_SUCCESS(status) ? collator.release() : nullptr;
}

} // namespace

int compareJapanese(const QString &a, const QString &b) {
    // The collator is made on the first call. If ICU cannot make it, every call uses
    // QString::compare's code-unit order.
    static const std::unique_ptr<icu::Collator> collator(newJapaneseCollator());
    if (!collator)
        return QString::compare(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        collator->compare(reinterpret_cast<const char16_t *>(a.utf16()), int32_t(a.size()),
                          reinterpret_cast<const char16_t *>(b.utf16()), int32_t(b.size()), status);
    if (U_FAILURE(status))
        return QString::compare(a, b);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

bool registerJapaneseCollation(sqlite3 *db) {
    if (!db)
        return false;
    std::unique_ptr<icu::Collator> collator(newJapaneseCollator());
    if (!collator)
        return false;
    int rc = sqlite3_create_collation_v2(db, "ja", SQLITE_UTF8, collator.get(), compareJa,
                                         destroyCollator);
    if (rc != SQLITE_OK)
        return false;
    // The collator is released only after SQLite accepted it; on failure, the unique_ptr deletes
    // it here.
    collator.release();
    return true;
}

} // namespace kepo
