package com.trom.rux.engine;

import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;

/** One rendered frame: RGBA bytes, rows from the top. */
public final class Frame {
    public final int width;
    public final int height;
    public final byte[] rgba;

    public Frame(int width, int height, byte[] rgba) {
        if (width <= 0 || height <= 0 || rgba == null || (long) width * height * 4 != rgba.length) {
            throw new IllegalArgumentException("frame of " + width + " x " + height + " with "
                    + (rgba == null ? "no" : rgba.length) + " bytes");
        }
        this.width = width;
        this.height = height;
        this.rgba = rgba;
    }

    /** The frame as an image with alpha. */
    public BufferedImage toImage() {
        BufferedImage img = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        int[] argb = ((DataBufferInt) img.getRaster().getDataBuffer()).getData();
        for (int i = 0, j = 0; i < argb.length; i++, j += 4) {
            argb[i] = (rgba[j + 3] & 0xff) << 24 | (rgba[j] & 0xff) << 16 | (rgba[j + 1] & 0xff) << 8
                    | (rgba[j + 2] & 0xff);
        }
        return img;
    }
}
