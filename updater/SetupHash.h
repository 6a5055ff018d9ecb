#pragma once

#include <memory>

#include <QByteArray>
#include <QByteArrayView>

// The BLAKE2b-512 hash of a file, taken piece by piece as it is downloaded: what a minisign
// signature of the prehashed form signs. The pieces are hashed in batches on a thread of their own,
// so hashing overlaps the transfer instead of adding to it.
class SetupHash {
public:
    SetupHash();
    ~SetupHash();
    SetupHash(const SetupHash&) = delete;
    SetupHash& operator=(const SetupHash&) = delete;

    void add(QByteArrayView bytes);
    // The hash of everything added; adds nothing more afterwards.
    QByteArray finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
