/*
 * Checks a detached RSA signature through CryptoAPI. The key, the signature and the file are each
 * read whole into memory, the file is hashed with SHA-256, and the signature is verified against
 * that hash. Each failure on the way gives the same false, so a caller can't tell a missing
 * signature from a wrong one.
 */
#include "tools/update/signature.h"
#include <windows.h>
#include <wincrypt.h>
#include <algorithm>

#ifndef CALG_SHA_256
#define CALG_SHA_256 (ALG_CLASS_HASH | ALG_TYPE_ANY | 12)
#endif
#include <vector>

namespace {
bool read_all(const char* path, std::vector<BYTE>* out)
{
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(h, nullptr);
    // Files of 64 MB or more are refused. An empty file succeeds with an empty vector, so callers
    // that need content test for it.
    bool ok = size != INVALID_FILE_SIZE && size < (64u << 20);
    if (ok) {
        out->resize(size);
        DWORD got = 0;
        ok = size == 0 || (ReadFile(h, out->data(), size, &got, nullptr) && got == size);
    }
    CloseHandle(h);
    return ok;
}

struct Crypto {
    HCRYPTPROV prov = 0;
    HCRYPTKEY key = 0;
    HCRYPTHASH hash = 0;
    ~Crypto()
    {
        // The hash and the key belong to the provider, so its context is released last. Zero
        // handles are skipped, which covers every early return.
        if (hash) CryptDestroyHash(hash);
        if (key) CryptDestroyKey(key);
        if (prov) CryptReleaseContext(prov, 0);
    }
};
}

bool VerifyFileSignature(const char* filePath, const char* signaturePath, const char* keyFile)
{
    std::vector<BYTE> blob, sig, data;
    if (!keyFile || !*keyFile || !read_all(keyFile, &blob) || blob.empty())
        return false;
    if (!read_all(signaturePath, &sig) || sig.empty())
        return false;
    if (!read_all(filePath, &data))
        return false;
    Crypto c;
    if (!CryptAcquireContextA(&c.prov, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        return false;
    if (!CryptImportKey(c.prov, blob.data(), static_cast<DWORD>(blob.size()), 0, 0, &c.key))
        return false;
    if (!CryptCreateHash(c.prov, CALG_SHA_256, 0, 0, &c.hash))
        return false;
    if (!data.empty() && !CryptHashData(c.hash, data.data(), static_cast<DWORD>(data.size()), 0))
        return false;
    // CryptoAPI keeps signatures little-endian; openssl writes them big-endian.
    std::reverse(sig.begin(), sig.end());
    return CryptVerifySignatureA(c.hash, sig.data(), static_cast<DWORD>(sig.size()), c.key,
                                 nullptr, 0) != FALSE;
}
