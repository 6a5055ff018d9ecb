#include "updater/SetupHash.h"

#include <sodium.h>

struct SetupHash::State {
    crypto_generichash_blake2b_state hash;
};

SetupHash::SetupHash() : m_state(std::make_unique<State>()) {
    // Chooses the fastest implementation; should it fail, the portable one hashes alike.
    [[maybe_unused]] const int chosen = sodium_init();
    crypto_generichash_blake2b_init(&m_state->hash, nullptr, 0,
                                    crypto_generichash_blake2b_BYTES_MAX);
}

SetupHash::~SetupHash() = default;

void SetupHash::add(QByteArrayView bytes) {
    crypto_generichash_blake2b_update(
        &m_state->hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

QByteArray SetupHash::finish() {
    QByteArray result(crypto_generichash_blake2b_BYTES_MAX, '\0');
    crypto_generichash_blake2b_final(
        &m_state->hash, reinterpret_cast<unsigned char*>(result.data()), result.size());
    return result;
}
