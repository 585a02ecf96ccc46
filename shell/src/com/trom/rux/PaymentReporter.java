package com.trom.rux;

import java.net.URI;
import java.net.URLEncoder;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.Map;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.TimeUnit;

/**
 * The channel payment stand-in: each order is posted as a form to the stand-in platform, off the
 * rendering thread, and the answer is logged. Nothing goes back to the library: only the game
 * server reports payments.
 */
final class PaymentReporter {
    private final URI url;
    private final HttpClient client;
    private final ConcurrentLinkedQueue<CompletableFuture<?>> pending = new ConcurrentLinkedQueue<>();

    PaymentReporter(URI url) {
        this.url = url;
        this.client = HttpClient.newBuilder().connectTimeout(Duration.ofSeconds(5)).build();
    }

    /** Posts the fields in their order. Never blocks. */
    void report(String kind, Map<String, String> fields) {
        StringBuilder body = new StringBuilder();
        for (Map.Entry<String, String> f : fields.entrySet()) {
            if (body.length() > 0) body.append('&');
            body.append(URLEncoder.encode(f.getKey(), StandardCharsets.UTF_8)).append('=')
                    .append(URLEncoder.encode(f.getValue() == null ? "" : f.getValue(), StandardCharsets.UTF_8));
        }
        HttpRequest request = HttpRequest.newBuilder(url)
                .timeout(Duration.ofSeconds(10))
                .header("Content-Type", "application/x-www-form-urlencoded")
                .POST(HttpRequest.BodyPublishers.ofString(body.toString()))
                .build();
        String order = kind + " " + fields.getOrDefault("orderSerial", "");
        ShellLog.info("payment " + kind + " " + fields + " -> " + url);
        CompletableFuture<?> f = client.sendAsync(request, HttpResponse.BodyHandlers.ofString())
                .handle((response, error) -> {
                    if (error != null) {
                        ShellLog.error("payment " + order + " not delivered: " + error);
                    } else {
                        ShellLog.info("payment " + order + " answered " + response.statusCode() + ": "
                                + shortened(response.body()));
                    }
                    return null;
                });
        pending.add(f);
        pending.removeIf(CompletableFuture::isDone);
    }

    /** Waits, at most the given time, for the posts still on their way. */
    void awaitPending(long millis) {
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(millis);
        for (CompletableFuture<?> f : pending) {
            long left = deadline - System.nanoTime();
            if (left <= 0) break;
            try {
                f.get(left, TimeUnit.NANOSECONDS);
            } catch (Exception e) {
                // Logged by the handler, or still running at the deadline.
            }
        }
    }

    private static String shortened(String s) {
        if (s == null) return "";
        s = s.replace('\n', ' ');
        return s.length() <= 200 ? s : s.substring(0, 200) + "...";
    }
}
