/*
 * Stores back tests, rule code and document settings in an archive and reads them back, and makes
 * and checks the protected form of the rule password. The archive holds values without names, so
 * each reader must take them in the order and width its writer used. WriteDocumentBlock puts a
 * class reference before each back test, from which ReadDocumentBlock gets the schema that tells
 * ReadBackTest where to stop. A password goes through ProtectRulePassword first; the block then
 * only scrambles that form.
 */
#include "rules/model/document_blocks.h"

#include <array>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "rules/lang/rule_file.h"
#include "rules/lang/scramble.h"

namespace tickvane::rules {

namespace {

constexpr std::uint32_t kCodeMagic = 0x454B4F56;  // "VOKE" as it lies in the file
constexpr std::string_view kHashPrefix = "$pbkdf2-sha256$";
// The count is not part of the stored form, so changing it would make existing hashes stop
// matching.
constexpr int kHashRounds = 100000;

// Takes its text by value, so the caller's copy stays plain.
std::string Scrambled(std::string text) {
    Scramble(text);
    return text;
}

// Two lower-case digits for each byte, high half first: 0xA5 gives "a5".
std::string Hex(std::span<const unsigned char> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// The salt goes in as its hex characters, not as the bytes they stand for, so both callers must
// pass the same text. The result is 64 digits, or empty when the derivation fails.
std::string Hash(std::string_view password, std::string_view saltHex) {
    std::array<unsigned char, 32> hash{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(saltHex.data()), static_cast<int>(saltHex.size()),
                          kHashRounds, EVP_sha256(), static_cast<int>(hash.size()), hash.data()) != 1) {
        return {};
    }
    return Hex(hash);
}

}  // namespace

void WriteBackTest(ArchiveWriter& archive, const BackTestDefinition& d) {
    archive.String(d.entryRule);
    archive.String(d.exitRule);
    for (const std::int32_t value : {d.flags, d.evalPeriods, d.capitalPct, d.profitPct, d.profitAbovePct}) {
        archive.I32(value);
    }
    archive.I16(static_cast<std::int16_t>(d.fromDate.Number()));
    archive.I16(static_cast<std::int16_t>(d.toDate.Number()));
    archive.I32(d.monthsBack);
    archive.String(d.testName);
    archive.I32(d.exitAfterPeriods);
    archive.String(d.index);
    archive.I32(d.trailingStopPct);
    archive.I32(d.openMinDays);
}

void ReadBackTest(ArchiveReader& archive, std::uint16_t schema, BackTestDefinition& d) {
    d.entryRule = archive.String();
    d.exitRule = archive.String();
    for (std::int32_t* value : {&d.flags, &d.evalPeriods, &d.capitalPct, &d.profitPct, &d.profitAbovePct}) {
        *value = archive.I32();
    }
    d.fromDate = marketdb::BusinessDay(archive.I16());
    d.toDate = marketdb::BusinessDay(archive.I16());
    d.monthsBack = archive.I32();
    // Each schema adds to the end of the one before: 0 stops here and borrows the entry rule as
    // the test's name, 1 adds the name, 2 the exit period, 3 the index, and 4 the last two
    // numbers.
    if (schema == 0) {
        d.testName = d.entryRule;
        return;
    }
    d.testName = archive.String();
    if (schema == 1) return;
    d.exitAfterPeriods = archive.I32();
    if (schema == 2) return;
    d.index = archive.String();
    if (schema == 3) return;
    d.trailingStopPct = archive.I32();
    d.openMinDays = archive.I32();
}

void WriteCodeBlock(ArchiveWriter& archive, const RuleCode& code) {
    archive.U32(kCodeMagic);
    archive.U32(code.hidden ? 1 : 0);
    // This is the length of the plain text, so scrambling must not change the size or the reader
    // would stop at the wrong byte.
    archive.U32(static_cast<std::uint32_t>(code.text.size()));
    archive.Bytes(code.hidden ? Scrambled(code.text) : code.text);
}

RuleCode ReadCodeBlock(ArchiveReader& archive) {
    RuleCode code;
    std::uint32_t length = archive.U32();
    // The first word is either the mark, followed by the hidden flag and the length, or already
    // the length, in which case the code counts as not hidden.
    if (length == kCodeMagic) {
        code.hidden = archive.U32() != 0;
        length = archive.U32();
    }
    // Checked before the bytes are read, so that a damaged length does not set the size of the
    // read.
    if (length > kMaxRuleCodeBytes) throw ArchiveError(ArchiveError::Cause::BadIndex, "the rule code is too long");
    code.text = archive.Bytes(length);
    if (code.hidden) Scramble(code.text);
    return code;
}

void WriteDocumentBlock(ArchiveWriter& archive, const DocumentSettings& settings) {
    archive.String(settings.listName);
    archive.I32(settings.tickerTypes);
    archive.I32(settings.weekly ? 1 : 0);
    archive.I32(static_cast<std::int32_t>(settings.tests.size()));
    for (const BackTestDefinition& test : settings.tests) {
        archive.Object(kBackTestClass, kBackTestSchema);
        WriteBackTest(archive, test);
    }
    archive.I32(settings.codeHidden ? 1 : 0);
    // An empty string keeps the password's place when the code is not hidden, since the reader
    // takes a string here either way.
    archive.String(settings.codeHidden ? Scrambled(settings.password) : std::string());
    archive.I32(1);
}

void ReadDocumentBlock(ArchiveReader& archive, const platform::Path& documentPath, DocumentSettings& settings) {
    try {
        settings.listName = archive.String();
        settings.tickerTypes = archive.I32();
        settings.weekly = archive.I32() != 0;
        const std::int32_t tests = archive.I32();
        for (std::int32_t i = 0; i < tests; ++i) {
            const ClassReference reference = archive.Object();
            if (!reference.name.empty() && reference.name != kBackTestClass) return;  // the end, for older files
            // The test joins the list only once it is complete: if the file ends within the third
            // test, the first two are kept.
            BackTestDefinition test;
            ReadBackTest(archive, archive.SchemaOf(kBackTestClass, kBackTestSchema), test);
            test.documentPath = documentPath;
            settings.tests.push_back(std::move(test));
        }
        settings.codeHidden = archive.I32() != 0;
        std::string password = archive.String();
        Scramble(password);
        settings.password = settings.codeHidden ? std::move(password) : std::string();
        (void)archive.I32();
    } catch (const ArchiveError& error) {
        if (error.GetCause() != ArchiveError::Cause::EndOfFile) throw;
    }
}

// The result is the prefix, 32 hex digits of salt, a dollar sign and 64 hex digits of hash. It is
// empty when the random bytes or the hash can't be had, which a caller must check before storing
// it.
std::string ProtectRulePassword(std::string_view password) {
    std::array<unsigned char, 16> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return {};
    const std::string saltHex = Hex(salt);
    const std::string hash = Hash(password, saltHex);
    if (hash.empty()) return {};
    return std::string(kHashPrefix) + saltHex + "$" + hash;
}

bool RulePasswordMatches(std::string_view stored, std::string_view typed) {
    if (!stored.starts_with(kHashPrefix)) return stored == typed;
    const std::string_view rest = stored.substr(kHashPrefix.size());
    const std::size_t dollar = rest.find('$');
    if (dollar == std::string_view::npos) return false;
    const std::string hash = Hash(typed, rest.substr(0, dollar));
    const std::string_view expected = rest.substr(dollar + 1);
    // An empty hash means the derivation failed, and must not match a stored form that has nothing
    // after its dollar sign. The sizes must agree first because the comparison reads that many
    // bytes from both.
    return !hash.empty() && hash.size() == expected.size() &&
           CRYPTO_memcmp(hash.data(), expected.data(), hash.size()) == 0;
}

}  // namespace tickvane::rules
