#pragma once

#include <QByteArray>
#include <QString>

// Keys and signatures made by Debian's minisign, as the maker of the setup programs makes them.

struct MinisignKeys {
    QString publicKey;      // the base64 key line, as the "Update Public Key" setting holds it
    QString secretKeyFile;  // unencrypted
};

// A new key pair in folder; fails the test when minisign cannot make one.
MinisignKeys makeMinisignKeys(const QString& folder);

struct SigningOptions {
    QString trustedComment;  // empty: minisign's own, which names the file
    bool legacy = false;     // the old form, signing the file itself instead of its hash
};

// The signature file minisign writes for file; fails the test when it cannot sign.
QByteArray minisignSignature(const MinisignKeys& keys, const QString& file,
                             const SigningOptions& options = {});
