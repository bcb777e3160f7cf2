// Detached signatures of downloaded archives: RSA over SHA-256, checked
// with the maker's public key (a CryptoAPI public-key blob in a file).
#pragma once

// The signature file of an archive: its path followed by ".SIG".
constexpr const char* SIGNATURE_SUFFIX = ".SIG";

// True only when the key loads, the signature file exists and it verifies
// over the whole file.
bool VerifyFileSignature(const char* filePath, const char* signaturePath, const char* keyFile);
