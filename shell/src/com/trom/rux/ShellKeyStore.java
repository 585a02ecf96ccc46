package com.trom.rux;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.GeneralSecurityException;
import java.security.KeyStore;
import java.security.SecureRandom;
import java.util.Arrays;
import java.util.Base64;
import java.util.Set;
import javax.crypto.Cipher;
import javax.crypto.KeyGenerator;
import javax.crypto.SecretKey;
import javax.crypto.spec.GCMParameterSpec;

/**
 * The platform's protected key store: one AES-256 key that never leaves the shell. The library
 * hands a password to {@link #seal} and stores only the answer; {@link #open} gives the password
 * back. Sealing is AES-GCM with a fresh 12-byte nonce; the answer is base64 of the nonce, the
 * cipher text and the 16-byte tag.
 *
 * <p>The key is kept in a PKCS12 store of the shell's own, in a folder only the owner may enter:
 * the system property {@value #FOLDER_PROPERTY}, else {@code ~/.three-kingdoms-shell/keys}.
 * "keys.p12" holds the key under a random store password made at the first seal and kept beside
 * it in "keys.pass"; both are owner-only, and apart from the game's writable folder. (On a phone
 * the platform's hardware-backed key store takes this place.)
 *
 * <p>Neither secrets nor sealed values are ever logged. Any failure answers null.
 */
public final class ShellKeyStore {
    public static final String FOLDER_PROPERTY = "com.trom.rux.keyStoreDir";

    private static final String STORE_FILE = "keys.p12";
    private static final String PASS_FILE = "keys.pass";
    private static final String LOCK_FILE = "keys.lock";
    private static final String ALIAS = "passwords";
    private static final int NONCE_BYTES = 12;
    private static final int TAG_BITS = 128;
    // Binds a sealed value to its use and to this format.
    private static final byte[] AAD = "com.trom.rux password v1".getBytes(StandardCharsets.US_ASCII);
    private static final Set<PosixFilePermission> OWNER_FILE = PosixFilePermissions.fromString("rw-------");
    private static final Set<PosixFilePermission> OWNER_FOLDER = PosixFilePermissions.fromString("rwx------");
    private static final SecureRandom RANDOM = new SecureRandom();

    private static Path loadedFolder;
    private static SecretKey loadedKey;

    private ShellKeyStore() {}

    /** The sealed form of secret, or null when it cannot be sealed. */
    public static synchronized String seal(String secret) {
        if (secret == null) return null;
        try {
            SecretKey key = key(true);
            byte[] nonce = new byte[NONCE_BYTES];
            RANDOM.nextBytes(nonce);
            Cipher cipher = Cipher.getInstance("AES/GCM/NoPadding");
            cipher.init(Cipher.ENCRYPT_MODE, key, new GCMParameterSpec(TAG_BITS, nonce));
            cipher.updateAAD(AAD);
            byte[] body = cipher.doFinal(secret.getBytes(StandardCharsets.UTF_8));
            byte[] out = Arrays.copyOf(nonce, NONCE_BYTES + body.length);
            System.arraycopy(body, 0, out, NONCE_BYTES, body.length);
            return Base64.getEncoder().encodeToString(out);
        } catch (IOException | GeneralSecurityException | RuntimeException e) {
            ShellLog.error("key store: cannot seal (" + e.getClass().getSimpleName() + ")");
            return null;
        }
    }

    /** The secret of a value from {@link #seal}, or null when it does not open. */
    public static synchronized String open(String sealed) {
        if (sealed == null) return null;
        try {
            byte[] in = Base64.getDecoder().decode(sealed);
            if (in.length < NONCE_BYTES + TAG_BITS / 8) throw new GeneralSecurityException("too short");
            SecretKey key = key(false);
            if (key == null) throw new GeneralSecurityException("no key");
            Cipher cipher = Cipher.getInstance("AES/GCM/NoPadding");
            cipher.init(Cipher.DECRYPT_MODE, key, new GCMParameterSpec(TAG_BITS, in, 0, NONCE_BYTES));
            cipher.updateAAD(AAD);
            byte[] plain = cipher.doFinal(in, NONCE_BYTES, in.length - NONCE_BYTES);
            return new String(plain, StandardCharsets.UTF_8);
        } catch (IOException | GeneralSecurityException | RuntimeException e) {
            ShellLog.error("key store: a sealed value does not open (" + e.getClass().getSimpleName() + ")");
            return null;
        }
    }

    static Path folder() {
        String configured = System.getProperty(FOLDER_PROPERTY, "");
        if (!configured.isEmpty()) return Path.of(configured).toAbsolutePath();
        return Path.of(System.getProperty("user.home"), ".three-kingdoms-shell", "keys");
    }

    /** The key of the folder in use; made when there is none and create holds, else null. */
    @SuppressWarnings("try")  // the lock is held by the try block alone
    private static SecretKey key(boolean create) throws IOException, GeneralSecurityException {
        Path folder = folder();
        if (folder.equals(loadedFolder) && loadedKey != null) return loadedKey;
        Path store = folder.resolve(STORE_FILE);
        if (!create && !Files.exists(store, LinkOption.NOFOLLOW_LINKS)) return null;
        ownerOnlyFolder(folder);
        // Another shell on the same folder must not make a second key.
        try (FileChannel lockFile = FileChannel.open(folder.resolve(LOCK_FILE),
                     Set.of(StandardOpenOption.CREATE, StandardOpenOption.WRITE), ownerOnly(OWNER_FILE));
             FileLock lock = lockFile.lock()) {
            SecretKey key;
            if (Files.exists(store, LinkOption.NOFOLLOW_LINKS)) {
                try {
                    key = read(folder);
                } catch (IOException | GeneralSecurityException e) {
                    if (!create) throw e;
                    // Nothing sealed under a damaged store opens again; new secrets get a new key.
                    ShellLog.error("key store: the store cannot be read (" + e.getClass().getSimpleName()
                            + "), making a new one");
                    Files.move(store, folder.resolve(STORE_FILE + ".damaged"), StandardCopyOption.REPLACE_EXISTING);
                    key = make(folder);
                }
            } else if (create) {
                key = make(folder);
            } else {
                return null;
            }
            loadedFolder = folder;
            loadedKey = key;
            return key;
        }
    }

    private static SecretKey read(Path folder) throws IOException, GeneralSecurityException {
        char[] password = Files.readString(folder.resolve(PASS_FILE), StandardCharsets.US_ASCII).trim().toCharArray();
        try (InputStream in = Files.newInputStream(folder.resolve(STORE_FILE), LinkOption.NOFOLLOW_LINKS)) {
            KeyStore store = KeyStore.getInstance("PKCS12");
            store.load(in, password);
            KeyStore.Entry entry = store.getEntry(ALIAS, new KeyStore.PasswordProtection(password));
            if (!(entry instanceof KeyStore.SecretKeyEntry secret)) throw new GeneralSecurityException("no key entry");
            return secret.getSecretKey();
        } finally {
            Arrays.fill(password, '\0');
        }
    }

    private static SecretKey make(Path folder) throws IOException, GeneralSecurityException {
        byte[] raw = new byte[32];
        RANDOM.nextBytes(raw);
        String passText = Base64.getEncoder().encodeToString(raw);
        char[] password = passText.toCharArray();
        try {
            KeyGenerator generator = KeyGenerator.getInstance("AES");
            generator.init(256, RANDOM);
            SecretKey key = generator.generateKey();
            KeyStore store = KeyStore.getInstance("PKCS12");
            store.load(null, null);
            store.setEntry(ALIAS, new KeyStore.SecretKeyEntry(key), new KeyStore.PasswordProtection(password));
            // The password first: a store without its password would be lost.
            writeOwnerOnly(folder, PASS_FILE, out -> out.write(passText.getBytes(StandardCharsets.US_ASCII)));
            writeOwnerOnly(folder, STORE_FILE, out -> {
                try {
                    store.store(out, password);
                } catch (GeneralSecurityException e) {
                    throw new IOException(e);
                }
            });
            return key;
        } finally {
            Arrays.fill(password, '\0');
        }
    }

    private interface Writer {
        void write(OutputStream out) throws IOException;
    }

    /** Written to a temporary file made owner-only, then moved into place. */
    private static void writeOwnerOnly(Path folder, String name, Writer writer) throws IOException {
        Path temp = Files.createTempFile(folder, name, ".tmp", ownerOnly(OWNER_FILE));
        try {
            try (OutputStream out = Files.newOutputStream(temp, StandardOpenOption.WRITE)) {
                writer.write(out);
            }
            Files.move(temp, folder.resolve(name), StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
        } finally {
            Files.deleteIfExists(temp);
        }
    }

    private static void ownerOnlyFolder(Path folder) throws IOException {
        Files.createDirectories(folder, ownerOnly(OWNER_FOLDER));
        if (!Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS)) throw new IOException("not a folder");
        Files.setPosixFilePermissions(folder, OWNER_FOLDER);
    }

    private static FileAttribute<Set<PosixFilePermission>> ownerOnly(Set<PosixFilePermission> permissions) {
        return PosixFilePermissions.asFileAttribute(permissions);
    }
}
