/*
 * Reads a minisign public key and signature file, then checks them against a downloaded file's
 * hash. read decodes the key and expects the "Ed" tag, an 8-byte key id and an Ed25519 key. It
 * splits the signature file into lines, decodes the signature and the comment signature, accepts
 * only the "ED" prehashed tag, and requires the key ids to match. problemWith then checks, in this
 * order: the signature over the BLAKE2b hash, the comment signature over the signature bytes plus
 * the trusted comment, and a comment field naming the file.
 */
#include "updater/SetupSignature.h"

#include <sodium.h>

#include <algorithm>

#include <QList>

namespace {

constexpr qsizetype kKeyIdBytes = 8;
constexpr QByteArrayView kKeyAlgorithm = "Ed";
constexpr QByteArrayView kPrehashedAlgorithm = "ED";
constexpr QByteArrayView kLegacyAlgorithm = "Ed";
constexpr QByteArrayView kUntrustedPrefix = "untrusted comment:";
constexpr QByteArrayView kTrustedPrefix = "trusted comment: ";

// Trims whitespace, rejects any invalid base64 character, and requires exactly the expected
// length. Every later slice therefore has the bytes it reads.
std::optional<QByteArray> decodeBase64(QByteArrayView text, qsizetype expectedBytes) {
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != expectedBytes) return std::nullopt;
    return decoded.decoded;
}

// Reads exactly N bytes, so from must hold at least N. read guarantees this through decodeBase64's
// exact sizes, for example 42 key bytes sliced at 10 leave 32.
template <std::size_t N>
void copyBytes(std::array<unsigned char, N>& to, QByteArrayView from) {
    std::copy_n(reinterpret_cast<const unsigned char*>(from.data()), N, to.begin());
}

// sodium_init returns 0 on the first call and 1 once already set up; only a negative result means
// failure.
bool initSodium() { return sodium_init() >= 0; }

}  // namespace

std::optional<SetupSignature> SetupSignature::read(const QString& publicKey,
                                                   const QByteArray& signatureFile,
                                                   QString* problem) {
    const auto refuse = [problem](const QString& reason) -> std::optional<SetupSignature> {
        if (problem) *problem = reason;
        return std::nullopt;
    };
    if (!initSodium()) return refuse("The signature check is not available.");
    if (publicKey.trimmed().isEmpty()) return refuse("No update public key is configured.");
    const auto key =
        decodeBase64(publicKey.toLatin1(), 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES);
    if (!key || !key->startsWith(kKeyAlgorithm))
        return refuse("The update public key is not a minisign public key.");

    // Four lines: untrusted comment, signature, trusted comment, signature of the comment.
    QList<QByteArray> lines = signatureFile.split('\n');
    // Drops a trailing carriage return, so files with CRLF line endings frame the same as LF
    // files.
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    // Fewer than four lines, or the wrong line prefixes, leave both decodes empty and lead to the
    // same refusal.
    const bool framed = lines.size() >= 4 && lines[0].startsWith(kUntrustedPrefix) &&
                        lines[2].startsWith(kTrustedPrefix);
    const auto signature =
        framed ? decodeBase64(lines[1], 2 + kKeyIdBytes + crypto_sign_BYTES) : std::nullopt;
    const auto commentSignature = framed ? decodeBase64(lines[3], crypto_sign_BYTES) : std::nullopt;
    if (!signature || !commentSignature)
        return refuse("The signature file is not a minisign signature.");
    // The legacy tag is tested first, so an "Ed" signature gets its own message instead of
    // "unknown form".
    if (signature->startsWith(kLegacyAlgorithm))
        return refuse("The signature is of the legacy form, which is not accepted.");
    if (!signature->startsWith(kPrehashedAlgorithm))
        return refuse("The signature is of an unknown form.");
    // Bytes 2 to 9 are the key id in both the key and the signature.
    if (signature->mid(2, kKeyIdBytes) != key->mid(2, kKeyIdBytes))
        return refuse("The setup program was signed with another key.");

    SetupSignature read;
    copyBytes(read.m_publicKey, QByteArrayView(*key).sliced(2 + kKeyIdBytes));
    copyBytes(read.m_signature, QByteArrayView(*signature).sliced(2 + kKeyIdBytes));
    // The comment is kept without its prefix; problemWith signs and searches exactly these bytes.
    read.m_trustedComment = lines[2].sliced(kTrustedPrefix.size());
    copyBytes(read.m_commentSignature, *commentSignature);
    return read;
}

QString SetupSignature::problemWith(const QByteArray& fileHash, const QString& fileName) const {
    if (crypto_sign_verify_detached(m_signature.data(),
                                    reinterpret_cast<const unsigned char*>(fileHash.constData()),
                                    fileHash.size(), m_publicKey.data()) != 0)
        return "The signature does not match the downloaded file.";
    // The comment signature covers the 64 signature bytes followed by the comment text, so neither
    // can be swapped alone.
    QByteArray signedComment(reinterpret_cast<const char*>(m_signature.data()), m_signature.size());
    signedComment += m_trustedComment;
    if (crypto_sign_verify_detached(
            m_commentSignature.data(),
            reinterpret_cast<const unsigned char*>(signedComment.constData()), signedComment.size(),
            m_publicKey.data()) != 0)
        return "The trusted comment of the signature does not match its signature.";
    // Fields are split on tabs, and one field must equal "file:" plus the name, for example
    // "file:Tovira-214-Setup.exe".
    if (!m_trustedComment.split('\t').contains("file:" + fileName.toUtf8()))
        return "The signature was made for another file.";
    return {};
}
