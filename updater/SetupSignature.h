#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>

// A setup program's minisign signature, as published beside it (its name + ".minisig"), read with
// the publisher's public key (the base64 key line of a minisign public key file). Only the
// prehashed Ed25519 form is taken; the trusted comment is signed too and must name the file.
class SetupSignature {
public:
    // None when the key or the signature file cannot be read, or the signature was made with
    // another key; problem then says why.
    static std::optional<SetupSignature> read(const QString& publicKey,
                                              const QByteArray& signatureFile, QString* problem);

    // Why the signature does not vouch for the file of that hash and name; empty when it does.
    QString problemWith(const QByteArray& fileHash, const QString& fileName) const;

private:
    SetupSignature() = default;

    std::array<unsigned char, 32> m_publicKey{};
    std::array<unsigned char, 64> m_signature{};
    QByteArray m_trustedComment;
    std::array<unsigned char, 64> m_commentSignature{};
};
