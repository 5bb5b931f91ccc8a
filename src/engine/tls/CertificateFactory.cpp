/*
 * Issues an X.509 certificate for a newly generated P-256 key and signs it with SHA-256, using the
 * issuer's key when one is given and the new key otherwise. The fields are filled first, then the
 * extensions, some of which are computed from them, and the signature comes last because it covers
 * both. A failed step ends in Fail, which logs and gives an empty result, while the smart pointers
 * release what was made so far. The PEM pair in the result has the form in which an issuer is
 * passed to a later call.
 */
#include "engine/tls/CertificateFactory.h"

#include "engine/log/Log.h"
#include "engine/tls/OpenSsl.h"

#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace Engine {
namespace {

struct BioDeleter {
    void operator()(BIO* p) const { BIO_free(p); }
};
using BioPtr = std::unique_ptr<BIO, BioDeleter>;

// The pointer leads into the BIO's own memory, so the text is copied out before the BIO is freed;
// a length of zero or less gives an empty string.
std::string BioText(BIO* bio) {
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length > 0 ? length : 0));
}

// The value uses OpenSSL's configuration syntax, such as "critical,CA:TRUE". X509_add_ext stores a
// copy, so the extension is freed here whether or not it was added; -1 appends it.
bool AddExtension(X509* certificate, X509V3_CTX* context, int nid, const std::string& value) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value.c_str());
    if (extension == nullptr) {
        return false;
    }
    int added = X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
    return added == 1;
}

// Returns the empty optional so that a failing step can log and leave in one statement.
std::optional<IssuedCertificate> Fail(const std::string& what) {
    Log::Error("[CertificateFactory] cannot issue a certificate: " + what + ": " + OpenSsl::TakeError("unknown error"));
    return std::nullopt;
}

} // namespace

std::optional<IssuedCertificate> IssueCertificate(const CertificateRequest& request, const IssuedCertificate* issuer) {
    OpenSsl::PkeyPtr key(EVP_EC_gen("P-256"));
    if (!key) {
        return Fail("key generation");
    }

    OpenSsl::X509Ptr issuerCertificate;
    OpenSsl::PkeyPtr issuerKey;
    // Both halves are needed: the certificate supplies the issuer name and key identifier, the
    // private key makes the signature.
    if (issuer != nullptr) {
        BioPtr certBio(BIO_new_mem_buf(issuer->CertificatePem.data(), static_cast<int>(issuer->CertificatePem.size())));
        BioPtr keyBio(BIO_new_mem_buf(issuer->PrivateKeyPem.data(), static_cast<int>(issuer->PrivateKeyPem.size())));
        if (certBio && keyBio) {
            issuerCertificate.reset(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
            issuerKey.reset(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
        }
        if (!issuerCertificate || !issuerKey) {
            return Fail("the issuer does not parse");
        }
    }

    OpenSsl::X509Ptr certificate(X509_new());
    if (!certificate) {
        return Fail("allocation");
    }
    unsigned char serial[8];
    if (RAND_bytes(serial, sizeof serial) != 1) {
        return Fail("serial number");
    }
    // The bytes are read big-endian, so this clears the top bit and leaves a number of at most 63
    // bits.
    serial[0] &= 0x7f; // positive
    BIGNUM* serialNumber = BN_bin2bn(serial, sizeof serial, nullptr);
    // Writes into the certificate's own serial field. From here on ok short-circuits: after a
    // failure the later setters are skipped and one check below reports it.
    bool ok = serialNumber != nullptr && BN_to_ASN1_INTEGER(serialNumber, X509_get_serialNumber(certificate.get()));
    BN_free(serialNumber);
    // The field counts from zero: 2 means version 3, which extensions require.
    ok = ok && X509_set_version(certificate.get(), 2) == 1;
    // Both limits are offsets from the current time, so a negative NotBeforeSeconds starts the
    // validity in the past.
    ok = ok && X509_gmtime_adj(X509_getm_notBefore(certificate.get()), static_cast<long>(request.NotBeforeSeconds));
    ok = ok && X509_gmtime_adj(X509_getm_notAfter(certificate.get()), static_cast<long>(request.NotAfterSeconds));
    ok = ok && X509_set_pubkey(certificate.get(), key.get()) == 1;
    X509_NAME* name = X509_get_subject_name(certificate.get());
    ok = ok &&
         X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                    reinterpret_cast<const unsigned char*>(request.CommonName.c_str()), -1, -1, 0) == 1;
    // Without an issuer the certificate signs itself, so its subject must be filled before it is
    // copied as the issuer name.
    X509* signer = issuerCertificate ? issuerCertificate.get() : certificate.get();
    ok = ok && X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer)) == 1;
    if (!ok) {
        return Fail("certificate fields");
    }

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Gives the extension code the issuer and the subject certificate, from which it works out the
    // key identifiers below.
    X509V3_set_ctx(&context, signer, certificate.get(), nullptr, nullptr, 0);
    ok = AddExtension(certificate.get(), &context, NID_basic_constraints,
                      request.CertificateAuthority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    // An absent value takes the default for the kind of certificate; a value that is present but
    // empty leaves the extension out.
    const std::string keyUsage = request.KeyUsage.value_or(request.CertificateAuthority ? "critical,keyCertSign,cRLSign"
                                                                                        : "critical,digitalSignature");
    const std::string extendedKeyUsage =
        request.ExtendedKeyUsage.value_or(request.CertificateAuthority ? "" : "serverAuth");
    if (!keyUsage.empty()) {
        ok = ok && AddExtension(certificate.get(), &context, NID_key_usage, keyUsage);
    }
    // Hashes the public key, which therefore has to be set by now.
    ok = ok && AddExtension(certificate.get(), &context, NID_subject_key_identifier, "hash");
    if (issuerCertificate) {
        // Taken from the issuer's subject key identifier, which certificates issued here carry.
        ok = ok && AddExtension(certificate.get(), &context, NID_authority_key_identifier, "keyid:always");
    }
    if (!extendedKeyUsage.empty()) {
        ok = ok && AddExtension(certificate.get(), &context, NID_ext_key_usage, extendedKeyUsage);
    }
    // Builds one comma-separated list: the names a and b give "DNS:a,DNS:b", and addresses follow
    // with the prefix IP.
    std::string altNames;
    for (const auto& dns : request.DnsNames) {
        altNames += (altNames.empty() ? "DNS:" : ",DNS:") + dns;
    }
    for (const auto& ip : request.IpAddresses) {
        altNames += (altNames.empty() ? "IP:" : ",IP:") + ip;
    }
    if (!altNames.empty()) {
        ok = ok && AddExtension(certificate.get(), &context, NID_subject_alt_name, altNames);
    }
    if (!ok) {
        return Fail("certificate extensions");
    }
    // Returns the signature's size, not 1, on success, hence the different test. Changing a field
    // after this would invalidate the signature.
    if (X509_sign(certificate.get(), issuerKey ? issuerKey.get() : key.get(), EVP_sha256()) <= 0) {
        return Fail("signing");
    }

    IssuedCertificate issued;
    // A null target only measures. The second call writes and moves its pointer past the end, so
    // it gets a copy, p.
    int length = i2d_X509(certificate.get(), nullptr);
    if (length <= 0) {
        return Fail("DER encoding");
    }
    issued.Der.resize(static_cast<std::size_t>(length));
    unsigned char* p = issued.Der.data();
    i2d_X509(certificate.get(), &p);

    BioPtr certOut(BIO_new(BIO_s_mem()));
    BioPtr keyOut(BIO_new(BIO_s_mem()));
    if (!certOut || !keyOut || PEM_write_bio_X509(certOut.get(), certificate.get()) != 1 ||
        PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        return Fail("PEM encoding");
    }
    issued.CertificatePem = BioText(certOut.get());
    issued.PrivateKeyPem = BioText(keyOut.get());
    return issued;
}

} // namespace Engine
