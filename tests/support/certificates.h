/*
 * Makes a P-256 key and a certificate signed with that same key, both in memory, and writes either
 * one as PEM on request. The constructor does all the building, and the two deleters free the
 * OpenSSL objects with their owner. Signing comes last because the signature covers everything set
 * before it.
 */
#pragma once
// Test support: self-signed certificates made at run time, so no key or
// certificate file lives in the repository.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

namespace pricora::test_support {

struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

// A self-signed P-256 certificate with the given subjectAltName ("IP:127.0.0.1").
struct Certificate {
  std::unique_ptr<X509, X509Free> cert;
  std::unique_ptr<EVP_PKEY, KeyFree> key;

  explicit Certificate(const char* alt_name) {
    key.reset(EVP_EC_gen("P-256"));
    cert.reset(X509_new());
    // Versions are counted from 0 here, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    // Valid from an hour ago, so a clock slightly behind still accepts it, until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Pricora test"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, alt_name},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(cert.get(), ext, -1);
      // X509_add_ext stores a copy, so this one must still be freed.
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert.get(), key.get(), EVP_sha256());
  }

  void WritePem(const std::filesystem::path& path) const {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) throw std::runtime_error("cannot write " + path.string());
    PEM_write_X509(f, cert.get());
    std::fclose(f);
  }

  void WriteKeyPem(const std::filesystem::path& path) const {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) throw std::runtime_error("cannot write " + path.string());
    // No cipher is given, so the key is written unencrypted and can be read without a passphrase.
    PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
  }
};

}  // namespace pricora::test_support
