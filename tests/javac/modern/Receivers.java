import java.lang.annotation.ElementType;
import java.lang.annotation.Target;

/**
 * Has receiver parameters.
 */
public class Receivers {
    /**
     * Marks a type use.
     */
    @Target(ElementType.TYPE_USE)
    public @interface Marked {
    }

    /**
     * Runs.
     * @param this the receiver
     */
    public void run(Receivers this, int x) {
    }

    /**
     * Stops.
     */
    public void stop(@Marked Receivers this) {
    }

    /**
     * An inner class.
     */
    public class Inner {
        /**
         * Makes one.
         */
        public Inner(Receivers Receivers.this, int y) {
        }
    }
}
