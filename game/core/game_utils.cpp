#include "game/core/game_utils.h"

#include <memory>

#include "engine/crypto/payload_cipher.h"
#include "engine/crypto/secure_random.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"

namespace ballrun {

std::string GameUtils::EncryptString(std::string_view plainText, std::string_view passPhrase,
                                     int Keysize) {
    return engine::crypto::EncryptPayload(plainText, passPhrase, Keysize);
}

engine::Task<std::string> GameUtils::DecryptString(std::string_view cipherText,
                                                   std::string_view passPhrase, int Keysize) {
    engine::TaskSource<std::string> source;
    // Base64, split and key derivation here; the block work off the main thread.
    auto prepared = engine::crypto::PreparePayload(cipherText, passPhrase, Keysize);
    if (!prepared.ok) {
        engine::MainThreadQueue::Post(
            [source, error = prepared.error]() mutable { source.SetError(error); });
        return source.task();
    }
    auto payload = std::make_shared<engine::crypto::PreparedPayload>(std::move(prepared.value));
    return engine::RunOnWorker<std::string>(
        [payload] { return engine::crypto::DecryptPrepared(*payload); });
}

std::vector<uint8_t> GameUtils::Generate256BitsOfRandomEntropy() {
    std::vector<uint8_t> bytes(32);
    engine::crypto::SecureRandom::Fill(bytes);
    return bytes;
}

std::string GameUtils::CoinToString(int64_t coin) {
    return CoinToString(
        coin, engine::platform::Services::Get().platform->systemLanguage() == "Vietnamese");
}

std::string GameUtils::CoinToString(int64_t coin, bool vietnamese) {
    const char separator = vietnamese ? '.' : ',';
    bool negative = coin < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(coin) : static_cast<uint64_t>(coin);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace ballrun
