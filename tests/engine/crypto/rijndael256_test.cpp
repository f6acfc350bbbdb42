#include "engine/crypto/rijndael256.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>

#include "tests/engine/crypto/crypto_test_util.h"

using engine::crypto::Rijndael256;
using engine::crypto::RijndaelImpl;
using namespace crypto_test;

namespace {

std::span<const std::uint8_t, 32> Key32(const std::vector<std::uint8_t>& key) {
    return std::span<const std::uint8_t, 32>(key.data(), 32);
}

struct WideVector {
    const char* source;
    const char* key;
    const char* plain;
    const char* cipher;
};

// 256-bit block, 256-bit key. Gladman's vector (as carried in Bouncy Castle's RijndaelTest) and
// two from the NESSIE Rijndael-256-256 set (one key bit, one plaintext bit).
constexpr WideVector kWideVectors[] = {
    {"Gladman", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"NESSIE key bit 0", "8000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
    {"NESSIE plain bit 0", "0000000000000000000000000000000000000000000000000000000000000000",
     "8000000000000000000000000000000000000000000000000000000000000000",
     "159a08e46e616e6e9978502010daff922eb362e77dcaaf02eaeb7354eb8b8dba"},
};

bool CpuHas(RijndaelImpl impl) {
    switch (impl) {
        case RijndaelImpl::kAesNi:
            return Rijndael256::CpuHasAesNi();
        case RijndaelImpl::kVaes:
            return Rijndael256::CpuHasVaes();
        default:
            return true;
    }
}

const char* Name(RijndaelImpl impl) {
    switch (impl) {
        case RijndaelImpl::kAesNi:
            return "AesNi";
        case RijndaelImpl::kVaes:
            return "Vaes";
        default:
            return "Portable";
    }
}

}  // namespace

namespace engine::crypto {
// Found by argument lookup, so a failing case names its path rather than four bytes.
static void PrintTo(RijndaelImpl impl, std::ostream* os) {
    *os << Name(impl);
}
}  // namespace engine::crypto

namespace {

class Rijndael256PathTest : public ::testing::TestWithParam<RijndaelImpl> {
  protected:
    void SetUp() override {
        if (!CpuHas(GetParam())) GTEST_SKIP() << "CPU lacks the " << Name(GetParam()) << " path";
    }
};

TEST_P(Rijndael256PathTest, KnownAnswerVectors) {
    for (const WideVector& v : kWideVectors) {
        SCOPED_TRACE(v.source);
        const auto key = FromHex(v.key);
        const auto plain = FromHex(v.plain);
        const Rijndael256 cipher(Key32(key), GetParam());
        ASSERT_EQ(cipher.Impl(), GetParam());

        std::uint8_t out[32];
        cipher.EncryptBlock(plain.data(), out);
        EXPECT_EQ(ToHex(out, 32), v.cipher);
        cipher.DecryptBlock(out, out);  // in place
        EXPECT_EQ(ToHex(out, 32), v.plain);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, Rijndael256PathTest,
                         ::testing::Values(RijndaelImpl::kPortable, RijndaelImpl::kAesNi,
                                           RijndaelImpl::kVaes),
                         [](const auto& param) { return std::string(Name(param.param)); });

// Every path against the portable block code on random keys and data, with block counts around
// the 4- and 8-block interleaves (and the odd block the wide path hands down). The CBC form is
// checked against plain block decryption followed by the chaining XOR.
TEST_P(Rijndael256PathTest, AgreesWithPortableBlockCode) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const auto key = PseudoRandomBytes(32, seed);
        const auto iv = PseudoRandomBytes(32, seed + 50);
        const Rijndael256 portable(Key32(key), RijndaelImpl::kPortable);
        const Rijndael256 tested(Key32(key), GetParam());
        for (std::size_t count : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 17u}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << count << " blocks");
            const auto data = PseudoRandomBytes(32 * count, seed * 100 + count);
            std::vector<std::uint8_t> expected(data.size()), actual(data.size());

            portable.DecryptBlocks(data.data(), expected.data(), count);
            tested.DecryptBlocks(data.data(), actual.data(), count);
            ASSERT_EQ(actual, expected) << "block decryption";

            for (std::size_t i = 0; i < data.size(); ++i) {
                expected[i] ^= i < 32 ? iv[i] : data[i - 32];
            }
            tested.DecryptCbc(data.data(), actual.data(), count, iv.data());
            ASSERT_EQ(actual, expected) << "CBC decryption";

            for (std::size_t i = 0; i < count; ++i) {
                portable.EncryptBlock(data.data() + 32 * i, expected.data() + 32 * i);
                tested.EncryptBlock(data.data() + 32 * i, actual.data() + 32 * i);
            }
            ASSERT_EQ(actual, expected) << "encryption";
        }
    }
}

// The 4-column instantiation of the same round and key-schedule code must be AES-256.
TEST(Rijndael256Test, SharedCodeWithFourColumnsIsAes256) {
    // FIPS-197 appendix C.3.
    const auto key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const auto plain = FromHex("00112233445566778899aabbccddeeff");
    std::uint8_t out[16];
    engine::crypto::detail::PortableAes256EncryptBlock(Key32(key), plain.data(), out);
    EXPECT_EQ(ToHex(out, 16), "8ea2b7ca516745bfeafc49904b496089");
    engine::crypto::detail::PortableAes256DecryptBlock(Key32(key), out, out);
    EXPECT_EQ(ToHex(out, 16), "00112233445566778899aabbccddeeff");

    // And agree with OpenSSL's AES-256 on arbitrary keys and blocks.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const auto k = PseudoRandomBytes(32, seed);
        const auto p = PseudoRandomBytes(16, seed + 1000);
        std::uint8_t expected[16];
        int len = 0;
        ASSERT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, k.data(), nullptr), 1);
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
        ASSERT_EQ(EVP_EncryptUpdate(ctx.get(), expected, &len, p.data(), 16), 1);
        ASSERT_EQ(len, 16);
        engine::crypto::detail::PortableAes256EncryptBlock(Key32(k), p.data(), out);
        EXPECT_EQ(ToHex(out, 16), ToHex(expected, 16)) << "seed " << seed;
        engine::crypto::detail::PortableAes256DecryptBlock(Key32(k), expected, out);
        EXPECT_EQ(ToHex(out, 16), ToHex(p)) << "seed " << seed;
    }
}

TEST(Rijndael256Test, AutoPicksTheFastestPathAvailable) {
    const std::vector<std::uint8_t> key(32, 7);
    const RijndaelImpl expected = Rijndael256::CpuHasVaes()    ? RijndaelImpl::kVaes
                                  : Rijndael256::CpuHasAesNi() ? RijndaelImpl::kAesNi
                                                               : RijndaelImpl::kPortable;
    EXPECT_EQ(Rijndael256(Key32(key)).Impl(), expected);
    EXPECT_EQ(Rijndael256(Key32(key), RijndaelImpl::kPortable).Impl(), RijndaelImpl::kPortable);
}

}  // namespace
