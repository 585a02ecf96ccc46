import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.event.InputEvent;
import java.awt.event.KeyEvent;
import java.io.File;
import javax.imageio.ImageIO;

/**
 * Real input and screen captures on the X display in DISPLAY, through the X test extension, for
 * the window test. Run as a source file; the commands run in order:
 *
 * <pre>
 *   click X Y              move the pointer to screen pixel (X, Y), press and release the left button
 *   enter                  press and release the Enter key
 *   capture X Y W H FILE   the screen's rectangle as a PNG
 * </pre>
 */
public final class WindowRobot {
    private WindowRobot() {}

    public static void main(String[] args) throws Exception {
        Robot robot = new Robot();
        robot.setAutoWaitForIdle(true);
        for (int i = 0; i < args.length;) {
            switch (args[i]) {
                case "click" -> {
                    robot.mouseMove(Integer.parseInt(args[i + 1]), Integer.parseInt(args[i + 2]));
                    robot.delay(50);
                    robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
                    robot.delay(80);
                    robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
                    robot.delay(300);  // the window under the pointer takes the focus
                    i += 3;
                }
                case "enter" -> {
                    robot.keyPress(KeyEvent.VK_ENTER);
                    robot.delay(50);
                    robot.keyRelease(KeyEvent.VK_ENTER);
                    i += 1;
                }
                case "capture" -> {
                    Rectangle r = new Rectangle(Integer.parseInt(args[i + 1]), Integer.parseInt(args[i + 2]),
                            Integer.parseInt(args[i + 3]), Integer.parseInt(args[i + 4]));
                    if (!ImageIO.write(robot.createScreenCapture(r), "png", new File(args[i + 5]))) {
                        throw new IllegalStateException("no PNG writer");
                    }
                    i += 6;
                }
                default -> throw new IllegalArgumentException("unknown command " + args[i]);
            }
        }
        robot.delay(50);
    }
}
