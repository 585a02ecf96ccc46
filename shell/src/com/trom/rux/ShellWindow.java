package com.trom.rux;

import com.trom.rux.engine.EngineRenderer;
import com.trom.rux.engine.Frame;
import java.awt.AWTEvent;
import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.GraphicsEnvironment;
import java.awt.GridLayout;
import java.awt.Rectangle;
import java.awt.RenderingHints;
import java.awt.Toolkit;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.nio.file.Path;
import java.util.List;
import java.util.function.BooleanSupplier;
import java.util.function.Consumer;
import javax.swing.JFileChooser;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JOptionPane;
import javax.swing.JPanel;
import javax.swing.JPasswordField;
import javax.swing.JTextField;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;
import javax.swing.filechooser.FileNameExtensionFilter;

/**
 * The window: frames at 60 Hz from one rendering thread, shown scaled to fit; the mouse is one
 * finger, Escape the back key, M the menu key; minimising the window sends the game to the
 * background; closing or destroying it ends the run. A script runs its steps between the window's
 * frames.
 */
final class ShellWindow implements ShellPrompts, FrameDriver {
    // How often the rendering thread asks where the window stands with the X server.
    private static final int WATCH_FRAMES = 6;

    private FrameClock clock = new FrameClock();
    private final ShellConfig config;
    private final EngineRenderer renderer;
    private final FramePanel panel;
    private final FrameStats stats;
    private JFrame window;
    private volatile WindowWatch watch;
    private volatile boolean running = true;
    private long frames;  // rendering thread only

    /** stats: null, or where every frame's times go. */
    ShellWindow(ShellConfig config, EngineRenderer renderer, FrameStats stats) {
        this.config = config;
        this.renderer = renderer;
        this.stats = stats;
        this.panel = new FramePanel(config.width, config.height);
    }

    /**
     * Opens the window, starts the game on the calling thread (which becomes the rendering thread),
     * runs the script's steps when there are any, then frames until the window closes or the game
     * ends; the exit code.
     */
    int run(BooleanSupplier startOnRenderThread, List<Script.Step> steps) {
        try {
            SwingUtilities.invokeAndWait(this::open);
        } catch (java.lang.reflect.InvocationTargetException e) {
            ShellLog.error("cannot open the window: " + e.getCause());
            return 1;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return 1;
        }
        int code = 0;
        if (!startOnRenderThread.getAsBoolean()) {
            code = 1;
        } else {
            clock = new FrameClock();  // the first frame's step starts now, not at the window's opening
            ScriptRunner.End end = steps == null ? ScriptRunner.End.DONE
                    : new ScriptRunner(renderer, steps, this, stats, config.width, config.height).run();
            if (end == ScriptRunner.End.FAILED) code = 1;
            if (end == ScriptRunner.End.DONE) {
                while (frame()) {
                    // until the window closes or the game ends
                }
            }
        }
        SwingUtilities.invokeLater(() -> window.dispose());
        return code;
    }

    /** One frame of real time, shown in the window. */
    @Override
    public boolean frame() {
        if (!running) return false;
        WindowWatch w = watch;
        if (++frames % WATCH_FRAMES == 0 && w != null) {
            if (w.gone()) {
                ShellLog.info("the window was destroyed");
                running = false;
                return false;
            }
            // Java takes no keys while the X focus sits on the frame's own top level: over to the
            // window Java takes them on.
            if (w.focusOnFrame()) SwingUtilities.invokeLater(panel::requestFocus);
        }
        if (!renderer.drawFrame(clock.lap())) {
            ShellLog.info("the game ended");
            return false;
        }
        if (stats != null) stats.record(renderer);
        Frame f = renderer.readFrame();
        if (f != null) panel.show(f.toImage(), f.width, f.height);
        clock.awaitNext();
        return true;
    }

    private void open() {
        window = new JFrame("Desktop shell");
        window.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        Rectangle screen = GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
        double scale = Math.min(0.9 * screen.width / config.width, 0.9 * screen.height / config.height);
        panel.setPreferredSize(new Dimension((int) Math.round(config.width * scale),
                (int) Math.round(config.height * scale)));
        panel.setBackground(Color.BLACK);
        panel.setFocusable(true);
        MouseAdapter mouse = new MouseAdapter() {
            private boolean down;

            @Override
            public void mousePressed(MouseEvent e) {
                if (down || !SwingUtilities.isLeftMouseButton(e)) return;
                down = true;
                // Also the window's: without a window manager nothing else gives it the keyboard.
                panel.requestFocus();
                touch(e, 0);
            }

            @Override
            public void mouseDragged(MouseEvent e) {
                if (down) touch(e, 1);
            }

            @Override
            public void mouseReleased(MouseEvent e) {
                if (!down || !SwingUtilities.isLeftMouseButton(e)) return;
                down = false;
                touch(e, 2);
            }
        };
        panel.addMouseListener(mouse);
        panel.addMouseMotionListener(mouse);
        Toolkit.getDefaultToolkit().getSystemEventQueue().push(new DeviceKeys());
        window.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent e) {
                running = false;
            }

            @Override
            public void windowIconified(WindowEvent e) {
                renderer.queueEvent(renderer::pause);
            }

            @Override
            public void windowDeiconified(WindowEvent e) {
                renderer.queueEvent(renderer::resume);
            }
        });
        window.getContentPane().add(panel, BorderLayout.CENTER);
        window.pack();
        window.setLocationRelativeTo(null);
        window.setVisible(true);
        panel.requestFocusInWindow();
        watch = WindowWatch.of(window);
    }

    /**
     * The device keys from whichever of the window's X windows got them. The X server hands a key
     * to the window under the pointer or to the one holding the X focus, which need not be the
     * one Java counts as focused, and Java drops a key it has no focused window for: so they are
     * taken here, before Java routes them.
     */
    private final class DeviceKeys extends EventQueue {
        @Override
        protected void dispatchEvent(AWTEvent e) {
            if (e instanceof KeyEvent k && k.getID() == KeyEvent.KEY_PRESSED && k.getSource() == window) {
                if (k.getKeyCode() == KeyEvent.VK_ESCAPE) {
                    renderer.queueEvent(renderer::keyBack);
                    return;
                }
                if (k.getKeyCode() == KeyEvent.VK_M) {
                    renderer.queueEvent(renderer::keyMenu);
                    return;
                }
            }
            super.dispatchEvent(e);
        }
    }

    /** phase: 0 began, 1 moved, 2 ended. Runs on the event thread; the touch goes to the queue. */
    private void touch(MouseEvent e, int phase) {
        float[] p = panel.toFramePixels(e.getX(), e.getY());
        if (p == null) return;
        renderer.queueEvent(() -> {
            switch (phase) {
                case 0 -> renderer.touchBegin(0, p[0], p[1]);
                case 1 -> renderer.touchMove(0, p[0], p[1]);
                default -> renderer.touchEnd(0, p[0], p[1]);
            }
        });
    }

    // ---- prompts, on the event thread -----------------------------------------------------------

    @Override
    public void askLogin(Login defaults, Consumer<Login> done) {
        SwingUtilities.invokeLater(() -> {
            JTextField user = new JTextField(defaults.userId(), 20);
            JPasswordField session = new JPasswordField(defaults.session(), 20);
            JTextField name = new JTextField(defaults.userName(), 20);
            JPanel form = new JPanel(new GridLayout(0, 2, 6, 6));
            form.add(new JLabel("Channel user id"));
            form.add(user);
            form.add(new JLabel("Session"));
            form.add(session);
            form.add(new JLabel("User name"));
            form.add(name);
            int answer = JOptionPane.showConfirmDialog(window, form, "Channel login", JOptionPane.OK_CANCEL_OPTION,
                    JOptionPane.PLAIN_MESSAGE);
            if (answer == JOptionPane.OK_OPTION) {
                done.accept(new Login(user.getText(), new String(session.getPassword()), name.getText()));
            } else {
                ShellLog.info("channel login cancelled");
            }
        });
    }

    @Override
    public void askImage(Consumer<Path> done) {
        SwingUtilities.invokeLater(() -> {
            JFileChooser chooser = new JFileChooser();
            chooser.setFileFilter(new FileNameExtensionFilter("Pictures", "png", "jpg", "jpeg"));
            if (chooser.showOpenDialog(window) == JFileChooser.APPROVE_OPTION) {
                done.accept(chooser.getSelectedFile().toPath());
            } else {
                ShellLog.info("askImage: nothing picked");
            }
        });
    }

    /** Paints the newest frame scaled to fit, keeping its aspect. */
    private static final class FramePanel extends JPanel {
        private volatile BufferedImage image;
        private volatile int frameWidth;
        private volatile int frameHeight;

        // The surface size until the first frame tells otherwise.
        FramePanel(int width, int height) {
            frameWidth = width;
            frameHeight = height;
        }

        void show(BufferedImage img, int width, int height) {
            frameWidth = width;
            frameHeight = height;
            image = img;
            repaint();
        }

        /** Where the frame lies in the panel: x, y, width, height; null while the panel has no size. */
        private double[] placement() {
            int fw = frameWidth, fh = frameHeight;
            if (fw <= 0 || fh <= 0 || getWidth() <= 0 || getHeight() <= 0) return null;
            double s = Math.min((double) getWidth() / fw, (double) getHeight() / fh);
            double w = fw * s, h = fh * s;
            return new double[] {(getWidth() - w) / 2, (getHeight() - h) / 2, w, h};
        }

        float[] toFramePixels(int x, int y) {
            double[] p = placement();
            if (p == null) return null;
            return new float[] {(float) ((x - p[0]) * frameWidth / p[2]), (float) ((y - p[1]) * frameHeight / p[3])};
        }

        @Override
        protected void paintComponent(Graphics g) {
            super.paintComponent(g);
            BufferedImage img = image;
            double[] p = placement();
            if (img == null || p == null) {
                g.setColor(Color.GRAY);
                g.drawString("no frame yet", 10, 20);
                return;
            }
            Graphics2D g2 = (Graphics2D) g;
            g2.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
            g2.drawImage(img, (int) Math.round(p[0]), (int) Math.round(p[1]), (int) Math.round(p[2]),
                    (int) Math.round(p[3]), null);
        }
    }
}
